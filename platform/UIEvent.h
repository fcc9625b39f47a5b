#pragma once
// An event list of the UI toolkit's controls (value changed, click, long press):
// listeners run in the order they were added, over the list as it was when the
// invocation began.
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

template <class... A>
class UIEvent {
public:
    using Listener = std::function<void(A...)>;
    void AddListener(Listener fn) {
        if (fn) listeners_.push_back(std::make_shared<Listener>(std::move(fn)));
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    void Invoke(A... args) const {
        if (listeners_.empty()) return;
        const auto copy = listeners_;  // a listener may add or remove listeners
        for (const auto& fn : copy) (*fn)(args...);
    }

private:
    std::vector<std::shared_ptr<Listener>> listeners_;
};

}  // namespace Engine
