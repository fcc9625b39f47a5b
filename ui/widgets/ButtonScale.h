#pragma once
// Press feedback by scaling a target (ButtonScale) and an image that draws only
// where the enclosing masks do not cover (ReverseMark).
//
// ButtonScale: hover (when showHover) tweens the target to rest × hover scale and
// back; a press tweens it to rest × pressed scale, a release back to rest (× hover
// scale when the event system's selected object is this object); quadratic
// in-out. The pointer down reads showPressed from the interactable flag of the
// button, or another control, on the object; an object with no control counts as
// interactable. In repeat mode press and release scale nothing and OnHold plays a
// pulse: to the pressed scale itself in 0.05 s, then to the hover scale itself in
// 0.05 s; calls during a pulse are ignored. Tweens hold the target weakly.
#include "platform/EventData.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/UI.h"

namespace GameFramework {

class ButtonScale : public Engine::Cloneable<ButtonScale>,
                    public Engine::IPointerEnterHandler,
                    public Engine::IPointerExitHandler,
                    public Engine::IPointerDownHandler,
                    public Engine::IPointerUpHandler {
public:
    Engine::Ref<Engine::Transform> tweenTarget;
    bool showHover = false;
    Engine::Vector3 hover{1, 1, 1};
    float hoverDuration = 0.2f;
    bool showPressed = true;
    Engine::Vector3 pressed{0.8f, 0.8f, 0.8f};
    float pressedDuration = 0.1f;
    bool IsRepeating = false;

    void OnPointerEnter(Engine::PointerEventData&) override { OnHover(true); }
    void OnPointerExit(Engine::PointerEventData&) override { OnHover(false); }
    void OnPointerDown(Engine::PointerEventData&) override;
    void OnPointerUp(Engine::PointerEventData&) override {
        if (!IsRepeating) OnPress(false);
    }
    void Start() override { Begin(); }
    // The repeat pulse.
    void OnHold();

    bool isPressed() const { return pressed_; }
    bool pulseReady() const { return pulseReady_; }
    const Engine::Vector3& restScale() const { return rest_; }

private:
    void Begin();
    void OnHover(bool over);
    void OnPress(bool down);
    void TweenTo(const Engine::Vector3& scale, float duration);
    Engine::Vector3 rest_{1, 1, 1};
    bool started_ = false;
    bool pressed_ = false;
    bool pulseReady_ = true;
};

class ReverseMark : public Engine::Cloneable<ReverseMark, Engine::Image> {
public:
    // As an ordinary image's, with the compare function not-equal.
    std::shared_ptr<Engine::Material> GetModifiedMaterial(const std::shared_ptr<Engine::Material>& base) override;
};

BOOST_DESCRIBE_STRUCT(ButtonScale, (),
                      (tweenTarget, showHover, hover, hoverDuration, showPressed, pressed, pressedDuration, IsRepeating))

}  // namespace GameFramework
