#pragma once
// A callable that compares by identity: two delegates bound to the same method of
// the same object are equal, so a handler made anew can remove the registered one.
// Free functions compare by address; other callables (lambdas) are kept once, shared
// by every copy of the delegate that wrapped them, and compare equal only to those
// copies.
//
// Lifetimes. A delegate holds a plain pointer to the object it is bound to and
// never keeps it alive. Whoever stores a delegate bound to an object (a handler
// list, an event table, a per-frame dispatcher) must have it removed before the
// object dies; the object's owner does that, usually where it registered (its
// closing, disposal or destruction), or holds a scoped registration that does it.
// Engine objects (anything derived from Engine::Object: scene objects, components,
// assets) are watched as a safety net: a delegate bound to one does nothing once the
// object is destroyed (from the moment its destruction is asked for, as the weak
// handle's alive() tells), so a forgotten removal cannot call into freed memory. An
// engine object bound before the engine owns it (inside its own constructor) is not
// watched.
//
// A call reads everything it needs from the delegate before it calls the target,
// so the target may move or overwrite the delegate it was called through (a list
// that grows while one of its handlers runs); the delegate, or a copy of it, must
// still exist while a wrapped callable runs.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "platform/Object.h"

namespace Engine {

template <class Sig>
class Delegate;

template <class R, class... A>
class Delegate<R(A...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    template <class C>
    Delegate(C* obj, R (C::*method)(A...)) {
        Bind<C>(obj, method);
    }
    template <class C>
    Delegate(const C* obj, R (C::*method)(A...) const) {
        Bind<const C>(obj, method);
    }
    Delegate(R (*f)(A...)) : methodType_(&typeid(f)) {
        if (!f) return;
        StoreMethod(f);
        invoke_ = &CallFree;
    }
    // Any other callable gets an identity of its own.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                                 !std::is_pointer_v<std::decay_t<F>> &&
                                                 !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                                                 std::is_invocable_r_v<R, F&, A...>>>
    Delegate(F&& f) {
        using Fn = std::decay_t<F>;
        if constexpr (std::is_constructible_v<bool, const Fn&>) {
            if (!static_cast<bool>(f)) return;  // an empty std::function stays empty
        }
        auto callable = std::make_shared<Fn>(std::forward<F>(f));
        target_ = callable.get();
        callable_ = std::move(callable);
        invoke_ = &CallCallable<Fn>;
    }

    // Calls the target. A delegate whose engine object is destroyed does nothing
    // (one with a result throws std::bad_function_call, as an empty one does).
    R operator()(A... a) const {
        if (!invoke_) throw std::bad_function_call();
        return invoke_(*this, std::forward<A>(a)...);
    }
    explicit operator bool() const { return invoke_ != nullptr; }

    bool operator==(const Delegate& o) const {
        if (!invoke_ || !o.invoke_) return !invoke_ && !o.invoke_;
        if (callable_ || o.callable_) return callable_ == o.callable_;
        if (target_ != o.target_ || method_ != o.method_) return false;
        if (methodType_ != o.methodType_ && !(methodType_ && o.methodType_ && *methodType_ == *o.methodType_))
            return false;
        // One address, two watched objects: one died and another took its place.
        return !(watchedObject_ && o.watchedObject_ &&
                 (guard_.owner_before(o.guard_) || o.guard_.owner_before(guard_)));
    }
    bool operator!=(const Delegate& o) const { return !(*this == o); }
    bool operator==(std::nullptr_t) const { return !invoke_; }

    // The bound object, the wrapped callable, or null for free functions.
    const void* Target() const { return target_; }
    // False once the engine object it is bound to has been destroyed; true for every
    // other non-empty delegate.
    bool TargetAlive() const { return invoke_ && (!watchedObject_ || WatchedAlive()); }

private:
    using Invoker = R (*)(const Delegate&, A...);

    template <class C, class M>
    void Bind(C* obj, M method) {
        methodType_ = &typeid(M);
        StoreMethod(method);
        target_ = obj;
        if constexpr (std::is_base_of_v<Object, std::remove_const_t<C>>) {
            if (obj) {
                const Object* object = obj;
                guard_ = object->weak_from_this();
                // An object no shared pointer owns yet cannot be watched.
                if (!guard_.expired()) watchedObject_ = object;
            }
        }
        invoke_ = &CallMember<C, M>;
    }

    template <class M>
    void StoreMethod(M m) {
        static_assert(sizeof(M) <= sizeof(method_), "method pointer too large");
        std::memcpy(method_.data(), &m, sizeof(M));
    }
    template <class M>
    M LoadMethod() const {
        M m;
        std::memcpy(&m, method_.data(), sizeof(M));
        return m;
    }

    bool WatchedAlive() const { return !guard_.expired() && !watchedObject_->destroyed(); }

    static R Skipped() {
        if constexpr (std::is_void_v<R>)
            return;
        else
            throw std::bad_function_call();
    }

    // Reached through invoke_ only; kept out of line so that the compiler does not
    // judge a method pointer it cannot see as a possible virtual call on a small
    // object (a false -Warray-bounds).
    template <class C, class M>
    [[gnu::noinline]] static R CallMember(const Delegate& d, A... a) {
        if constexpr (std::is_base_of_v<Object, std::remove_const_t<C>>) {
            if (d.watchedObject_ && !d.WatchedAlive()) return Skipped();
        }
        C* obj = static_cast<C*>(const_cast<void*>(d.target_));
        const M method = d.template LoadMethod<M>();
        return (obj->*method)(std::forward<A>(a)...);
    }
    static R CallFree(const Delegate& d, A... a) {
        return d.template LoadMethod<R (*)(A...)>()(std::forward<A>(a)...);
    }
    template <class F>
    static R CallCallable(const Delegate& d, A... a) {
        F* fn = static_cast<F*>(const_cast<void*>(d.target_));
        return (*fn)(std::forward<A>(a)...);
    }

    Invoker invoke_ = nullptr;
    const void* target_ = nullptr;
    const std::type_info* methodType_ = nullptr;
    std::array<unsigned char, 16> method_{};
    // The engine object watched for destruction; null when none is.
    const Object* watchedObject_ = nullptr;
    std::weak_ptr<const Object> guard_;
    std::shared_ptr<const void> callable_;
};

}  // namespace Engine
