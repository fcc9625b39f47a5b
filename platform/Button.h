#pragma once
// The UI toolkit's button: click listeners, called in the order they were added,
// on the event system's click while it is interactable. Whether it shows is its
// object's active flag.
#include <functional>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Selectable.h"

namespace Engine {

class Button : public Cloneable<Button, Selectable>, public IPointerClickHandler {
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

    void OnPointerClick(PointerEventData&) override {
        if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
    }
};

}  // namespace Engine
