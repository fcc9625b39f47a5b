#pragma once
// A callable that compares by identity: two delegates bound to the same method of
// the same object are equal, so a handler made anew can remove the registered one.
// Free functions compare by address; other callables (lambdas) compare equal only to
// copies of the delegate that wrapped them.
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <typeinfo>
#include <utility>

namespace Engine {

template <class Sig>
class Delegate;

template <class R, class... A>
class Delegate<R(A...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    template <class C>
    Delegate(C* obj, R (C::*method)(A...)) : target_(obj), methodType_(&typeid(method)) {
        StoreMethod(method);
        fn_ = [obj, method](A... a) -> R { return (obj->*method)(std::forward<A>(a)...); };
    }
    template <class C>
    Delegate(const C* obj, R (C::*method)(A...) const) : target_(obj), methodType_(&typeid(method)) {
        StoreMethod(method);
        fn_ = [obj, method](A... a) -> R { return (obj->*method)(std::forward<A>(a)...); };
    }
    Delegate(R (*f)(A...)) : methodType_(&typeid(f)) {
        StoreMethod(f);
        fn_ = f;
    }
    // Any other callable gets an identity of its own.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                                 !std::is_pointer_v<std::decay_t<F>> &&
                                                 std::is_invocable_r_v<R, F&, A...>>>
    Delegate(F&& f) : fn_(std::forward<F>(f)), callableId_(NextId()) {}

    R operator()(A... a) const { return fn_(std::forward<A>(a)...); }
    explicit operator bool() const { return static_cast<bool>(fn_); }

    bool operator==(const Delegate& o) const {
        if (!fn_ || !o.fn_) return !fn_ && !o.fn_;
        if (callableId_ || o.callableId_) return callableId_ == o.callableId_;
        return target_ == o.target_ && methodType_ && o.methodType_ && *methodType_ == *o.methodType_ &&
               method_ == o.method_;
    }
    bool operator!=(const Delegate& o) const { return !(*this == o); }
    bool operator==(std::nullptr_t) const { return !fn_; }

    // The bound object, or null for free functions and other callables.
    const void* Target() const { return target_; }

private:
    template <class M>
    void StoreMethod(M m) {
        static_assert(sizeof(M) <= sizeof(method_), "method pointer too large");
        std::memcpy(method_.data(), &m, sizeof(M));
    }
    static uint64_t NextId() {
        static std::atomic<uint64_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }

    std::function<R(A...)> fn_;
    const void* target_ = nullptr;
    const std::type_info* methodType_ = nullptr;
    std::array<unsigned char, 32> method_{};
    uint64_t callableId_ = 0;
};

}  // namespace Engine
