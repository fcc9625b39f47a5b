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

// A static pool of empty collections of one type; a collection given back is
// emptied before it goes on the stack.
template <class Collection>
class EmptyCollectionPool {
public:
    static std::shared_ptr<Collection> Get() { return Pool().Get(); }
    static void Release(std::shared_ptr<Collection> c) { Pool().Release(std::move(c)); }
    static StackPool<Collection>& Pool() {
        static StackPool<Collection> pool(nullptr, [](Collection& c) { c.clear(); });
        return pool;
    }
};

// Empty lists of T.
template <class T>
using ListPool = EmptyCollectionPool<std::vector<T>>;
// Empty hash sets of T.
template <class T>
using HashSetPool = EmptyCollectionPool<std::unordered_set<T>>;

}  // namespace GameFramework
