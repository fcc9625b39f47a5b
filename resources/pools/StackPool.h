#pragma once
// Small pools: a stack of reusable elements with optional actions on take and on
// give-back, and the static pools of empty lists and hash sets built on it, so that
// code needing a scratch collection for a moment does not allocate one each time.
// Main thread only.
#include <functional>
#include <memory>
#include <stack>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/Log.h"

namespace GameFramework {

// Elements are handed out by shared pointer, so that "the same element" is the
// same object.
template <class T>
class StackPool {
public:
    using Ptr = std::shared_ptr<T>;
    using Action = std::function<void(T&)>;

    StackPool(Action onGet = nullptr, Action onRelease = nullptr)
        : onGet_(std::move(onGet)), onRelease_(std::move(onRelease)) {}

    Ptr Get() {
        Ptr element;
        if (stack_.empty()) {
            element = std::make_shared<T>();
            ++countAll_;
        } else {
            element = std::move(stack_.top());
            stack_.pop();
        }
        if (onGet_) onGet_(*element);
        return element;
    }

    void Release(Ptr element) {
        if (!element) return;
        // Only the top of the stack is compared.
        if (!stack_.empty() && stack_.top() == element)
            Engine::Debug::LogError("Internal error. Trying to destroy object that is already released to pool.");
        if (onRelease_) onRelease_(*element);
        stack_.push(std::move(element));
    }

    int countAll() const { return countAll_; }
    int countInactive() const { return static_cast<int>(stack_.size()); }
    int countActive() const { return countAll_ - countInactive(); }

private:
    std::stack<Ptr> stack_;
    Action onGet_;
    Action onRelease_;
    int countAll_ = 0;
};

// Empty lists of T; a list given back is emptied.
template <class T>
class ListPool {
public:
    static std::shared_ptr<std::vector<T>> Get() { return Pool().Get(); }
    static void Release(std::shared_ptr<std::vector<T>> list) { Pool().Release(std::move(list)); }
    static StackPool<std::vector<T>>& Pool() {
        static StackPool<std::vector<T>> pool(nullptr, [](std::vector<T>& l) { l.clear(); });
        return pool;
    }
};

// Empty hash sets of T; a set given back is emptied.
template <class T>
class HashSetPool {
public:
    static std::shared_ptr<std::unordered_set<T>> Get() { return Pool().Get(); }
    static void Release(std::shared_ptr<std::unordered_set<T>> set) { Pool().Release(std::move(set)); }
    static StackPool<std::unordered_set<T>>& Pool() {
        static StackPool<std::unordered_set<T>> pool(nullptr, [](std::unordered_set<T>& s) { s.clear(); });
        return pool;
    }
};

}  // namespace GameFramework
