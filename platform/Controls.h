#pragma once
// The UI toolkit's controls beyond the button: toggle, slider, dropdown, scroll
// view and text input field, each with its value-changed event (fired when the
// value really changes, by code or by the pointer); the mesh effects outline and
// shadow; raw images; masks.
//  - Toggle: a click while interactable flips isOn.
//  - Slider: a press or drag while interactable sets the value from the pointer's
//    place along the slider's rect (left to right), clamped, whole numbers when
//    asked.
//  - ScrollRect: a drag or wheel moves its content inside the viewport's range
//    (clamped), a drag leaves a velocity that carries on and decays;
//    normalizedPosition is the content's place in 0..1 per axis, which the scroll
//    bars show.
//  - InputField: while selected, the GUI pass's characters append (up to
//    characterLimit when above 0) and backspace takes the last character.
#include <boost/describe.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/Color.h"
#include "platform/EventData.h"
#include "platform/Math.h"
#include "platform/Selectable.h"
#include "platform/UI.h"
#include "platform/UIEvent.h"

namespace Engine {

class Texture2D;

class Toggle : public Cloneable<Toggle, Selectable>, public IPointerClickHandler {
public:
    UIEvent<bool> onValueChanged;
    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    // Sets the value without the event.
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
    void OnPointerClick(PointerEventData&) override;
    bool isOnAtStart = false;  // the value a template gives
    void Awake() override { isOn_ = isOnAtStart; }

private:
    bool isOn_ = false;
};

class Slider : public Cloneable<Slider, Selectable>, public IPointerDownHandler, public IDragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    UIEvent<float> onValueChanged;
    float value() const { return value_; }
    void setValue(float v);
    float normalizedValue() const;
    void OnPointerDown(PointerEventData& e) override { FromPointer(e); }
    void OnDrag(PointerEventData& e) override { FromPointer(e); }

private:
    void FromPointer(const PointerEventData& e);
    float value_ = 0;
};

class Dropdown : public Cloneable<Dropdown, Selectable> {
public:
    std::vector<std::string> options;
    UIEvent<int> onValueChanged;
    int value() const { return value_; }
    // Clamped to the options; changes fire the event.
    void setValue(int v);

private:
    int value_ = 0;
};

// A scroll bar: its value 0..1 (clamped; the event fires on a change).
class Scrollbar : public Cloneable<Scrollbar, Selectable> {
public:
    float size = 0.2f;
    UIEvent<float> onValueChanged;
    float value() const { return value_; }
    void setValue(float v);
    void SetValueWithoutNotify(float v);

private:
    float value_ = 0;
};

class ScrollRect : public Cloneable<ScrollRect, Behaviour>, public IBeginDragHandler, public IDragHandler,
                   public IEndDragHandler, public IScrollHandler {
public:
    // Unrestricted moves the content anywhere; Elastic and Clamped keep it inside
    // the viewport's range (the stand-in does not overshoot).
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
    Ref<RectTransform> content;
    // The rect the content shows through; the scroll view's own rect when unset.
    Ref<RectTransform> viewport;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 1;
    // Units a second; set by a drag, decays while not dragged.
    Vector2 velocity{};
    UIEvent<Vector2> onValueChanged;
    // The content's place: 0 at its start (left, bottom), 1 at its end, per axis.
    Vector2 normalizedPosition() const;
    void setNormalizedPosition(const Vector2& p);
    void StopMovement() { velocity = {}; }
    void OnBeginDrag(PointerEventData&) override { dragging_ = true; }
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData&) override { dragging_ = false; }
    void OnScroll(PointerEventData& e) override { MoveContent(e.scrollDelta * scrollSensitivity); }
    // Inertia, then the scroll bars: a bar moved since the last frame moves the
    // content, else the bars follow the content.
    void LateUpdate() override;

private:
    void MoveContent(const Vector2& by);
    Vector2 Range() const;
    bool dragging_ = false;
    Vector2 barValues_{-1, -1};
};

class InputField : public Cloneable<InputField, Selectable> {
public:
    int characterLimit = 0;
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;
    const std::string& text() const { return text_; }
    void setText(const std::string& t);
    void OnGUI() override;
    void OnDeselect(BaseEventData&) override { onEndEdit.Invoke(text_); }

private:
    std::string text_;
};

// A mesh effect: enabled or not, with its colour and distance.
class Shadow : public Cloneable<Shadow, Behaviour> {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
    bool useGraphicAlpha = true;
};

class Outline : public Cloneable<Outline, Shadow> {};

class RawImage : public Cloneable<RawImage, Graphic> {
public:
    std::shared_ptr<Texture2D> texture;
    Rect uvRect{0, 0, 1, 1};
};

BOOST_DESCRIBE_STRUCT(Toggle, (Selectable), (isOnAtStart))
BOOST_DESCRIBE_STRUCT(Slider, (Selectable), (minValue, maxValue, wholeNumbers))
BOOST_DESCRIBE_STRUCT(Dropdown, (Selectable), (options))
BOOST_DESCRIBE_STRUCT(Scrollbar, (Selectable), (size))
BOOST_DESCRIBE_STRUCT(ScrollRect, (), (content, viewport, horizontalScrollbar, verticalScrollbar, horizontal, vertical,
                                       movementType, inertia, decelerationRate, scrollSensitivity))
BOOST_DESCRIBE_STRUCT(InputField, (Selectable), (characterLimit))
BOOST_DESCRIBE_STRUCT(Shadow, (), (effectColor, effectDistance, useGraphicAlpha))
BOOST_DESCRIBE_STRUCT(Outline, (Shadow), ())
BOOST_DESCRIBE_STRUCT(RawImage, (Graphic), (texture, uvRect))

// Registers the controls under their full names ("Engine.Toggle", ...).
void RegisterControlTypes();

}  // namespace Engine
