/*
 * Turns pointer events into scale tweens measured from a rest scale, and gives ReverseMark its
 * mask material. Hover and press both go through Begin, which fixes the target and the rest scale,
 * and then TweenTo; pressed_ blocks hover tweens while the button is down. OnHold is a separate
 * path with its own gate, pulseReady_.
 */
#include "ui/widgets/ButtonScale.h"

#include "platform/Mask.h"
#include "platform/Selectable.h"
#include "platform/Tween.h"

namespace GameFramework {

using Engine::Vector3;

void ButtonScale::Begin() {
    // The rest scale is read once: read again in mid-press at 0.8, it would send the next press to
    // 0.64.
    if (started_) return;
    if (!tweenTarget.get()) tweenTarget = transform();
    rest_ = tweenTarget->localScale();
    started_ = true;
}

void ButtonScale::TweenTo(const Vector3& scale, float duration) {
    Engine::Transform* t = tweenTarget.get();
    if (!t) return;
    Engine::Tweens::Scale(t, scale, duration).SetEase(Engine::Ease::InOutQuad);
}

void ButtonScale::OnPointerDown(Engine::PointerEventData&) {
    // The button first, else any other control; no control counts as interactable.
    const Engine::Selectable* control = GetComponent<Engine::Button>();
    if (!control) control = GetComponent<Engine::Selectable>();
    showPressed = control ? control->interactable : true;
    if (!IsRepeating) OnPress(true);
}

void ButtonScale::OnHover(bool over) {
    if (!enabled() || !showHover || pressed_) return;
    Begin();
    TweenTo(over ? rest_.Scale(hover) : rest_, hoverDuration);
}

void ButtonScale::OnPress(bool down) {
    // Recorded ahead of the guard, so hover stays blocked even during a press that is not
    // animated.
    pressed_ = down;
    if (!enabled() || !showPressed) return;
    Begin();
    Vector3 scale = rest_;
    if (down) {
        scale = rest_.Scale(pressed);
    } else if (const Engine::EventSystem* es = Engine::EventSystem::current();
               es && es->currentSelectedGameObject() == gameObject()) {
        scale = rest_.Scale(hover);
    }
    TweenTo(scale, pressedDuration);
}

void ButtonScale::OnHold() {
    if (!IsRepeating || !pulseReady_) return;
    // Reopened in the second tween's callback; if the component is gone when the first tween ends,
    // the way back is not started.
    pulseReady_ = false;
    Engine::Transform* t = tweenTarget.get() ? tweenTarget.get() : transform();
    const Engine::Ref<ButtonScale> self(this);
    const Vector3 back = hover;
    Engine::Tweens::Scale(t, pressed, 0.05f).SetEase(Engine::Ease::InOutQuad).OnComplete([self, t, back] {
        if (!self.get()) return;
        Engine::Tweens::Scale(t, back, 0.05f).SetEase(Engine::Ease::InOutQuad).OnComplete([self] {
            if (ButtonScale* s = self.get()) s->pulseReady_ = true;
        });
    });
}

std::shared_ptr<Engine::Material> ReverseMark::GetModifiedMaterial(const std::shared_ptr<Engine::Material>& base) {
    return Engine::ApplyMaskStencil(*this, base, Engine::CompareFunction::NotEqual);
}

}  // namespace GameFramework
