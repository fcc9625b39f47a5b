#pragma once
// The least of the UI toolkit's button: click listeners, called in the order they
// were added. Whether it shows is its object's active flag.
#include <functional>
#include <vector>

#include "platform/GameObject.h"

namespace Engine {

class Button : public Cloneable<Button> {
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
    bool interactable = true;
};

}  // namespace Engine
