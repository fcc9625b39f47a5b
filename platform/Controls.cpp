/*
 * Changes the state of the UI controls in response to code, pointer and key input, and reports
 * each real change through the control's event. The value setters share one pattern: limit the new
 * value, return if it equals the stored one, store it, then invoke the event, so handlers read the
 * new value. Pointer and key handlers first check that the control may be used. The scroll view
 * takes drags, wheel steps and inertia through one shared move, and once a frame reconciles its
 * content with its scroll bars by comparing values rather than by listening to them. The
 * registration function at the end also brings in the layout types.
 */
#include "platform/Controls.h"

#include <algorithm>
#include <cmath>

#include "platform/Fields.h"
#include "platform/Input.h"
#include "platform/Layout.h"
#include "platform/Mask.h"
#include "platform/Physics2D.h"
#include "platform/RichText.h"
#include "platform/SpriteRenderer.h"
#include "platform/Texture.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"

namespace Engine {

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    // The walk starts at the control's own object, so a group sitting on the control counts as
    // well as those on its ancestors.
    for (Transform* t = transform(); t; t = t->parent()) {
        bool stop = false, blocked = false;
        t->gameObject()->ForEachComponent<CanvasGroup>([&](CanvasGroup* g) {
            // A disabled group has no say at all: it neither blocks nor stops the walk.
            if (!g->enabled()) return;
            if (!g->interactable) blocked = true;
            if (g->ignoreParentGroups) stop = true;
        });
        // Tested before stop, so a group that is not interactable still blocks when it also
        // ignores its parents. Groups above a stopping one are not looked at.
        if (blocked) return false;
        if (stop) break;
    }
    return true;
}

void Toggle::setIsOn(bool on) {
    // Also ends recursion: a handler that sets the same value again returns here without a second
    // event.
    if (isOn_ == on) return;
    isOn_ = on;
    onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (isActiveAndEnabled() && IsInteractable()) setIsOn(!isOn_);
}

void Slider::setValue(float v) {
    // std::clamp needs its lower bound first, so the ends are ordered here; minValue 10 with
    // maxValue 0 still limits to 0..10.
    float next = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) next = std::round(next);
    // Compared after rounding, so with whole numbers a drag from 3.2 to 3.4 stays at 3 and fires
    // once at most.
    if (next == value_) return;
    value_ = next;
    onValueChanged.Invoke(value_);
}

// Equal ends give 0 instead of a division by zero. Reversed ends work too: from 10 to 0, value 7
// gives -3 / -10 = 0.3.
float Slider::normalizedValue() const { return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue); }

void Slider::FromPointer(const PointerEventData& e) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    const auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    const Rect r = rt->worldRect();
    // A rect without width has no place to measure against, so the value stays as it was.
    if (r.width <= 0) return;
    // With the rect at x 100 and 200 wide, a pointer at 150 gives 0.25, which on a 0..8 slider
    // sets 2. A drag past either side holds the end value.
    const float t = std::clamp((e.position.x - r.x) / r.width, 0.0f, 1.0f);
    setValue(minValue + (maxValue - minValue) * t);
}

void Dropdown::setValue(int v) {
    // The size becomes an int before 1 is taken off, so an empty list gives -1, raised to 0. The
    // only value it then accepts is 0.
    const int last = std::max(0, static_cast<int>(options.size()) - 1);
    const int next = std::clamp(v, 0, last);
    if (next == value_) return;
    value_ = next;
    onValueChanged.Invoke(value_);
}

void Scrollbar::setValue(float v) {
    const float next = std::clamp(v, 0.0f, 1.0f);
    if (next == value_) return;
    value_ = next;
    onValueChanged.Invoke(value_);
}

// Skips the bar's own event only. A ScrollRect showing this bar still notices the change in
// LateUpdate, since it compares values.
void Scrollbar::SetValueWithoutNotify(float v) { value_ = std::clamp(v, 0.0f, 1.0f); }

void ScrollRect::OnDrag(PointerEventData& e) {
    MoveContent(e.delta);
    const float dt = Time::unscaledDeltaTime();
    // Kept for the inertia in LateUpdate, where each drag event replaces the last: 12 units in
    // 0.02 seconds give 600 a second. A frame without elapsed time keeps the earlier velocity and
    // avoids dividing by zero.
    if (dt > 0) velocity = {horizontal ? e.delta.x / dt : 0.0f, vertical ? e.delta.y / dt : 0.0f};
}

void ScrollRect::LateUpdate() {
    const float dt = Time::unscaledDeltaTime();
    // During a drag OnDrag has already moved the content, so the velocity waits for the release.
    if (!dragging_ && (velocity.x != 0 || velocity.y != 0)) {
        if (!inertia) {
            StopMovement();
        } else {
            MoveContent(velocity * dt);
            // Raising the rate to dt makes the decay independent of the frame rate: at 0.135, a
            // speed of 1000 is 135 after one second, however many frames that took.
            velocity = velocity * std::pow(decelerationRate, dt);
            // Multiplying alone would only creep towards zero; the cut below one unit a second
            // lets the movement end.
            if (std::abs(velocity.x) < 1) velocity.x = 0;
            if (std::abs(velocity.y) < 1) velocity.y = 0;
        }
    }
    Scrollbar* bars[2] = {horizontalScrollbar.get(), verticalScrollbar.get()};
    Vector2 p = normalizedPosition();
    bool barMoved = false;
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = bars[axis];
        const float last = axis == 0 ? barValues_.x : barValues_.y;
        // barValues_ starts at -1, which no clamped bar value can equal, so a bar not yet
        // synchronised is skipped here and first receives the content's position below.
        if (!bar || last < 0 || bar->value() == last) continue;
        (axis == 0 ? p.x : p.y) = bar->value();
        barMoved = true;
    }
    if (barMoved) setNormalizedPosition(p);
    // Read again because an axis that is switched off or has no range ignores the bar's request;
    // the bar is then put back to where the content really is.
    p = normalizedPosition();
    for (int axis = 0; axis < 2; ++axis) {
        if (!bars[axis]) continue;
        bars[axis]->setValue(axis == 0 ? p.x : p.y);
        (axis == 0 ? barValues_.x : barValues_.y) = bars[axis]->value();
    }
}

// How far the content can travel per axis: content 500 high in a view 300 high gives 200. It is
// zero when the content fits or either rect is absent.
Vector2 ScrollRect::Range() const {
    const RectTransform* view = viewport.get() ? viewport.get() : dynamic_cast<RectTransform*>(transform());
    const RectTransform* c = content.get();
    if (!view || !c) return {};
    const Rect v = view->rect(), r = c->rect();
    return {std::max(0.0f, r.width - v.width), std::max(0.0f, r.height - v.height)};
}

Vector2 ScrollRect::normalizedPosition() const {
    const RectTransform* c = content.get();
    const Vector2 range = Range();
    if (!c) return {};
    // Content moved left (negative x) scrolls towards the end; moved down (negative
    // y) towards the start of a vertical list read from the top.
    const float x = range.x > 0 ? std::clamp(-c->anchoredPosition.x / range.x, 0.0f, 1.0f) : 0.0f;
    // With a range of 200, an anchored y of 50 gives 1 - 0.25 = 0.75. Content that fits reports 1
    // here but 0 for x, the top left position.
    const float y = range.y > 0 ? std::clamp(1.0f - c->anchoredPosition.y / range.y, 0.0f, 1.0f) : 1.0f;
    return {x, y};
}

void ScrollRect::setNormalizedPosition(const Vector2& p) {
    RectTransform* c = content.get();
    if (!c) return;
    const Vector2 range = Range();
    const Vector2 before = normalizedPosition();
    // The inverse of normalizedPosition: x runs from 0 down to -range.x, y from range.y at p.y 0
    // down to 0 at p.y 1. A switched-off axis keeps its place.
    if (horizontal) c->anchoredPosition.x = -std::clamp(p.x, 0.0f, 1.0f) * range.x;
    if (vertical) c->anchoredPosition.y = (1.0f - std::clamp(p.y, 0.0f, 1.0f)) * range.y;
    const Vector2 after = normalizedPosition();
    if (!(after == before)) onValueChanged.Invoke(after);
}

// Drag, wheel and inertia all move the content through here, so the limits and the event apply
// alike to each.
void ScrollRect::MoveContent(const Vector2& by) {
    RectTransform* c = content.get();
    if (!c || !isActiveAndEnabled()) return;
    const Vector2 range = Range();
    const Vector2 before = normalizedPosition();
    const bool clamp = movementType != MovementType::Unrestricted;
    if (horizontal) {
        c->anchoredPosition.x += by.x;
        if (clamp) c->anchoredPosition.x = std::clamp(c->anchoredPosition.x, -range.x, 0.0f);
    }
    if (vertical) {
        c->anchoredPosition.y += by.y;
        if (clamp) c->anchoredPosition.y = std::clamp(c->anchoredPosition.y, 0.0f, range.y);
    }
    const Vector2 after = normalizedPosition();
    // Positions are compared in normalized form, so unrestricted movement beyond an edge changes
    // the anchor but fires nothing.
    if (!(after == before)) onValueChanged.Invoke(after);
}

void InputField::setText(const std::string& t) {
    std::string next = t;
    if (characterLimit > 0 && static_cast<int>(next.size()) > characterLimit) next.resize(static_cast<size_t>(characterLimit));
    if (next == text_) return;
    text_ = std::move(next);
    onValueChanged.Invoke(text_);
}

namespace {
// The lead byte tells the sequence length and each following byte carries six bits: U+20AC becomes
// E2 82 AC. Values from 0x110000 up append nothing.
void AppendUtf8(std::string& s, char32_t c) {
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}
size_t Utf8Length(const std::string& s) {
    size_t n = 0;
    // Continuation bytes have the form 10xxxxxx; skipping them counts code points, so the two
    // bytes of U+00E9 count once.
    for (unsigned char ch : s) n += (ch & 0xC0) != 0x80 ? 1 : 0;
    return n;
}
}  // namespace

void InputField::OnGUI() {
    const Event* e = Event::current();
    if (!e || e->type != EventType::KeyDown || !IsInteractable()) return;
    const EventSystem* es = EventSystem::current();
    // Key events concern the selected object alone, so other fields must leave them untouched.
    if (!es || es->currentSelectedGameObject() != gameObject()) return;
    std::string next = text_;
    if (e->keyCode == KeyCode::Backspace) {
        if (next.empty()) return;
        // Steps back over continuation bytes to remove a whole code point: for 61 C3 A9, cut goes
        // from 2 to 1 and 61 remains.
        size_t cut = next.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(next[cut]) & 0xC0) == 0x80) --cut;
        next.resize(cut);
    } else if (e->character >= 0x20 && e->character != 0x7F) {
        // A full field refuses further characters, while backspace, handled in the branch before,
        // still works.
        if (characterLimit > 0 && static_cast<int>(Utf8Length(next)) >= characterLimit) return;
        AppendUtf8(next, e->character);
    } else {
        // Control characters, delete and keys without a character change nothing and fire no
        // event.
        return;
    }
    text_.swap(next);
    onValueChanged.Invoke(text_);
}

void RegisterControlTypes() {
    // Each list names the type and then its bases, nearest first, down to Object. It repeats the
    // inheritance in the headers by hand, so a changed base class has to be changed here too.
    TypeRegistry::Register<Selectable, Behaviour, Component, Object>("Engine.Selectable");
    TypeRegistry::Register<Toggle, Selectable, Behaviour, Component, Object>("Engine.Toggle");
    TypeRegistry::Register<Slider, Selectable, Behaviour, Component, Object>("Engine.Slider");
    TypeRegistry::Register<Dropdown, Selectable, Behaviour, Component, Object>("Engine.Dropdown");
    TypeRegistry::Register<ScrollRect, Behaviour, Component, Object>("Engine.ScrollRect");
    TypeRegistry::Register<Scrollbar, Selectable, Behaviour, Component, Object>("Engine.Scrollbar");
    TypeRegistry::Register<InputField, Selectable, Behaviour, Component, Object>("Engine.InputField");
    TypeRegistry::Register<Shadow, Behaviour, Component, Object>("Engine.Shadow");
    TypeRegistry::Register<Outline, Shadow, Behaviour, Component, Object>("Engine.Outline");
    TypeRegistry::Register<RawImage, Graphic, Behaviour, Component, Object>("Engine.RawImage");
    TypeRegistry::Register<Mask, Behaviour, Component, Object>("Engine.Mask");
    TypeRegistry::Register<RichText, Graphic, Behaviour, Component, Object>("Engine.RichText");
    TypeRegistry::Register<Renderer, Behaviour, Component, Object>("Engine.Renderer");
    TypeRegistry::Register<SpriteRenderer, Renderer, Behaviour, Component, Object>("Engine.SpriteRenderer");
    TypeRegistry::Register<PolygonCollider2D, Behaviour, Component, Object>("Engine.PolygonCollider2D");
    RegisterFields<Renderer>();
    RegisterFields<SpriteRenderer>();
    RegisterFields<Mask>();
    RegisterFields<Toggle>();
    RegisterFields<Slider>();
    RegisterFields<InputField>();
    RegisterFields<Shadow>();
    RegisterFields<Outline>();
    RegisterLayoutTypes();
}

}  // namespace Engine
