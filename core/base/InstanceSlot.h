#pragma once
// The framework's two singleton idioms.
//  - A service that lives for the run: `static T& Instance()` over a function-local
//    `static T& instance = *new T();` (never destroyed, so no exit-order trouble).
//  - A service that tests replace: its Instance() returns InstanceSlot<T>::Get(),
//    created on first access; ResetForTests() drops it, so the next access builds
//    a fresh one. T makes InstanceSlot<T> a friend when its constructor is private.
// Either way Instance() returns a reference: it is never null.
#include <memory>

namespace GameFramework {

template <class T>
class InstanceSlot {
public:
    static T& Get() {
        if (!slot_) slot_.reset(new T());
        return *slot_;
    }
    static bool Has() { return slot_ != nullptr; }
    static void ResetForTests() { slot_.reset(); }
    // Hands the instance over and empties the slot.
    static std::unique_ptr<T> Release() { return std::move(slot_); }

private:
    static inline std::unique_ptr<T> slot_;
};

}  // namespace GameFramework
