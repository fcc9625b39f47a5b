#pragma once
// The UI toolkit's button: click listeners, called in the order they were added,
// on the event system's click or submit while it is active and interactable.
// Whether it shows is its object's active flag. A component deriving from it may
// override the click and the submit and still run the button's own through
// Button::OnPointerClick and Button::OnSubmit.
#include <functional>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Selectable.h"

namespace Engine {

class Button : public Cloneable<Button, Selectable>, public IPointerClickHandler, public ISubmitHandler {
public:
    struct ClickEvent {
        std::vector<std::function<void()>> listeners;
        void AddListener(std::function<void()> fn) { listeners.push_back(std::move(fn)); }
        void RemoveAllListeners() { listeners.clear(); }
        void Invoke() const {
            const auto copy = listeners;  // a listener may add or remove listeners
            for (const auto& fn : copy) fn();
        }
    };
    ClickEvent onClick;

    void OnPointerClick(PointerEventData&) override { Press(); }
    void OnSubmit(BaseEventData&) override { Press(); }

private:
    void Press() const {
        if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
    }
};

}  // namespace Engine
