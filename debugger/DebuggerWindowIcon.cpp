/*
 * Drives the floating icon from press to release. A pointer down records where the pointer and the
 * icon were, LateUpdate moves the icon by the pointer's travel while that record stands, and the
 * pointer up ends the drag and stores the place. The button's click then compares the icon's
 * position with the one at the press to tell a tap from a drag. Init must run first, since it
 * links the button part to the icon and restores the stored place.
 */
#include "debugger/DebuggerWindowIcon.h"

#include <algorithm>
#include <cmath>

#include "debugger/DebuggerSystemKalm.h"
#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/PlayerPrefs.h"

namespace GameFramework {

void DebuggerWindowIconBtn::OnPointerDown(Engine::PointerEventData& e) {
    if (DebuggerWindowIcon* icon = parentDownHandler.get()) icon->OnPointerDown(e);
}

void DebuggerWindowIconBtn::OnPointerUp(Engine::PointerEventData& e) {
    if (DebuggerWindowIcon* icon = parentUpHandler.get()) icon->OnPointerUp(e);
}

void DebuggerWindowIcon::Awake() {
    // Under a parent that is not a RectTransform the reference stays empty, and Clamp then leaves
    // the icon unbounded.
    if (Engine::Transform* p = transform()->parent()) state_->parent = dynamic_cast<Engine::RectTransform*>(p);
}

void DebuggerWindowIcon::Init(const std::string& title, const std::string& buildStamp) {
    if (DebuggerWindowIconBtn* btn = m_Btn.get()) {
        btn->parentUpHandler = this;
        btn->parentDownHandler = this;
        // clickBound keeps a repeated Init from adding a second listener, which would run OnTap
        // twice per click.
        if (auto* button = btn->gameObject()->GetComponent<Engine::Button>(); button && !state_->clickBound) {
            state_->clickBound = true;
            button->onClick.AddListener([self = Engine::Ref<DebuggerWindowIcon>(this)] {
                if (DebuggerWindowIcon* icon = self.get()) icon->OnTap();
            });
        }
    }
    if (Engine::Text* t = m_Title.get()) t->text = title;
    if (Engine::Text* t = m_AppBuildTestApkVer.get()) t->text = buildStamp;
    if (Engine::Text* t = m_Content.get()) t->text = "<b>" + t->text + "</b>";
    // Both keys must be present; with only one stored, the place authored in the scene stays.
    if (Engine::PlayerPrefs::HasKey(kPosXKey) && Engine::PlayerPrefs::HasKey(kPosYKey))
        if (Engine::RectTransform* rt = Rect())
            rt->anchoredPosition = {Engine::PlayerPrefs::GetFloat(kPosXKey), Engine::PlayerPrefs::GetFloat(kPosYKey)};
}

void DebuggerWindowIcon::Refresh(const std::string& text, const Engine::Color& colour) {
    if (Engine::Text* t = m_Content.get()) {
        t->text = text;
        t->color = colour;
        t->SetVerticesDirty();
    }
}

Engine::RectTransform* DebuggerWindowIcon::Rect() const { return dynamic_cast<Engine::RectTransform*>(transform()); }

Engine::Vector3 DebuggerWindowIcon::WorldPosition() const {
    const Engine::RectTransform* rt = Rect();
    if (!rt) return transform()->position();
    const Engine::Vector2 p = rt->WorldPoint({0, 0});
    return {p.x, p.y, transform()->position().z};
}

// The first touch wins over the mouse, so with several fingers down only the front one steers the
// drag.
Engine::Vector3 DebuggerWindowIcon::PointerPosition() {
    if (Engine::Input::touchCount() > 0) {
        const Engine::Vector2 p = Engine::Input::touches().front().position;
        return {p.x, p.y, 0};
    }
    return Engine::Input::mousePosition();
}

void DebuggerWindowIcon::OnPointerDown(Engine::PointerEventData& e) {
    state_->dragStart = Engine::Vector3{e.position.x, e.position.y, 0};
    // Kept after the release, unlike dragStart, because OnTap still measures from it.
    state_->downPosition = WorldPosition();
}

void DebuggerWindowIcon::OnPointerUp(Engine::PointerEventData&) {
    state_->dragStart.reset();
    const Engine::RectTransform* rt = Rect();
    if (!rt) return;
    Engine::PlayerPrefs::SetFloat(kPosXKey, rt->anchoredPosition.x);
    Engine::PlayerPrefs::SetFloat(kPosYKey, rt->anchoredPosition.y);
}

void DebuggerWindowIcon::LateUpdate() {
    if (state_->dragStart) {
        const Engine::Vector3 now = PointerPosition();
        const Engine::Vector3& start = *state_->dragStart;
        const Engine::Vector3& at = state_->downPosition;
        // Computed from the press rather than from the last frame, so clamping adds no drift: an
        // icon at x 100 pressed at 110 goes to 140 once the pointer is at 150.
        if (Engine::RectTransform* rt = Rect()) rt->MovePivotTo({at.x + now.x - start.x, at.y + now.y - start.y, at.z});
        Clamp();
        return;
    }
    if (Engine::RectTransform* parent = state_->parent.get()) {
        const Engine::Rect r = parent->rect();
        // Clamps again when the parent's size changes, for example on a rotation. The width and
        // height changes are summed and must exceed 5: 2 and 3 do nothing, 4 and 3 clamp.
        if (std::fabs(r.width - state_->lastParentSize.x) + std::fabs(r.height - state_->lastParentSize.y) > 5) Clamp();
    }
}

void DebuggerWindowIcon::Clamp() {
    Engine::RectTransform* parent = state_->parent.get();
    Engine::RectTransform* rt = Rect();
    if (!parent || !rt) return;
    const Engine::Rect r = parent->rect();
    // The limit is half the parent's size to either side: a width of 800 allows -400 to 400. It
    // bounds the anchored position, not the icon's edges.
    rt->anchoredPosition.x = std::clamp(rt->anchoredPosition.x, -r.width / 2, r.width / 2);
    rt->anchoredPosition.y = std::clamp(rt->anchoredPosition.y, -r.height / 2, r.height / 2);
    state_->lastParentSize = {r.width, r.height};
}

void DebuggerWindowIcon::OnTap() {
    const Engine::Vector3 now = WorldPosition();
    const Engine::Vector3& at = state_->downPosition;
    const float dx = now.x - at.x, dy = now.y - at.y, dz = now.z - at.z;
    // Measures the icon's own movement after clamping, not the pointer's. A shift of 30 and 10
    // gives exactly 1000 and still counts as a tap; 32 and 0 gives 1024 and is a drag.
    if (dx * dx + dy * dy + dz * dz > kTapDistanceSquared) return;
    if (DebuggerSystemKalm* root = DebuggerSystemKalm::I()) root->SetShowFullWindow(true);
}

}  // namespace GameFramework
