#pragma once
// Resumable routines and awaitable tasks on C++20 coroutines. A routine runs on a
// host object and stops when the host is destroyed; tasks continue on the main
// thread and hand their result or exception to whoever awaits them.
//
//   Routine Blink(Behaviour* self) { co_await WaitForSeconds{0.5f}; ... }
//   host->StartCoroutine(Blink(host));
//
// Waits: co_await NextFrame{}, EndOfFrame{}, WaitForSeconds{s} (scaled),
// WaitForSecondsRealtime{s}, WaitUntil{pred}, WaitWhile{pred}, an AsyncOperationPtr,
// another Routine (started on the same host, waited until it ends), a Task<T>.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/AsyncOperation.h"
#include "platform/Object.h"

namespace Engine {

struct NextFrame {};
struct EndOfFrame {};
struct WaitForSeconds { float seconds; };
struct WaitForSecondsRealtime { float seconds; };
struct WaitUntil { std::function<bool()> predicate; };
struct WaitWhile { std::function<bool()> predicate; };

struct CoroutineState;
using CoroutineStatePtr = std::shared_ptr<CoroutineState>;

struct WaitState {
    enum class Kind { None, NextFrame, EndOfFrame, Seconds, Realtime, Until, Async, Child };
    Kind kind = Kind::None;
    long long frame = 0;
    double deadline = 0;
    std::function<bool()> predicate;
    AsyncOperationPtr op;
    CoroutineStatePtr child;
};

// One running routine or task, owned by the scheduler while it runs.
struct CoroutineState : std::enable_shared_from_this<CoroutineState> {
    std::coroutine_handle<> handle;
    WaitState wait;
    Ref<Object> host;
    bool hasHost = false;
    bool done = false;
    bool stopped = false;
    bool isTask = false;
    bool registered = false;
    // True while its body (or its wait's predicate) runs; a stop asked for then
    // takes effect when it next suspends.
    bool executing = false;
    std::exception_ptr error;
    CoroutineStatePtr waiter;  // the routine or task waiting for this one
    bool running() const { return !done && !stopped; }
};

// The engine's routine scheduler (phase 6 and the end-of-frame waits of phase 8).
class Scheduler {
public:
    // Takes over a routine that has not run yet, runs it to its first wait.
    static CoroutineStatePtr Start(CoroutineStatePtr state);
    static void Stop(const CoroutineStatePtr& state);
    static void StopAllOn(const Object* host);
    static void Register(const CoroutineStatePtr& state);
    static void ResumeReady();      // phase 6
    static void ResumeEndOfFrame(); // phase 8
    static size_t RunningCount();
    static void Clear();
    // Runs one step of a state and what follows from its completion.
    static void Resume(const CoroutineStatePtr& state);
    static void Finished(const CoroutineStatePtr& state);
};

// Shared wait handling of routines and tasks.
struct PromiseBase {
    CoroutineStatePtr state = std::make_shared<CoroutineState>();

    struct WaitAwaiter {
        CoroutineState* st;
        WaitState w;
        bool ready;
        // A routine stopped while it ran suspends at its next wait, where it ends.
        bool await_ready() const noexcept { return ready && !st->stopped; }
        void await_suspend(std::coroutine_handle<>) {
            st->wait = std::move(w);
            Scheduler::Register(st->shared_from_this());
        }
        void await_resume() const noexcept {}
    };

    WaitAwaiter Make(WaitState w, bool ready = false) { return WaitAwaiter{state.get(), std::move(w), ready}; }

    WaitAwaiter await_transform(NextFrame);
    WaitAwaiter await_transform(EndOfFrame);
    WaitAwaiter await_transform(WaitForSeconds w);
    WaitAwaiter await_transform(WaitForSecondsRealtime w);
    WaitAwaiter await_transform(WaitUntil w);
    WaitAwaiter await_transform(WaitWhile w);
    WaitAwaiter await_transform(AsyncOperationPtr op);
    template <class Op, class = std::enable_if_t<std::is_base_of_v<AsyncOperation, Op>>>
    WaitAwaiter await_transform(std::shared_ptr<Op> op) {
        return await_transform(std::static_pointer_cast<AsyncOperation>(std::move(op)));
    }
    WaitAwaiter WaitChild(CoroutineStatePtr child);
};

class Routine {
public:
    struct promise_type : PromiseBase {
        Routine get_return_object() {
            state->handle = std::coroutine_handle<promise_type>::from_promise(*this);
            return Routine(state);
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() { state->done = true; }
        void unhandled_exception() {
            state->error = std::current_exception();
            state->done = true;
        }
        using PromiseBase::await_transform;
        WaitAwaiter await_transform(Routine r);
        template <class T>
        auto await_transform(T&& t) -> decltype(std::forward<T>(t).operator co_await()) {
            return std::forward<T>(t).operator co_await();
        }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : state_(std::move(o.state_)) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Discard();
            state_ = std::move(o.state_);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { Discard(); }

    // Hands the routine over (to the scheduler); the Routine object is empty afterwards.
    CoroutineStatePtr Release() { return std::move(state_); }
    bool valid() const { return static_cast<bool>(state_); }

private:
    explicit Routine(CoroutineStatePtr s) : state_(std::move(s)) {}
    void Discard() {
        if (state_ && state_->handle && !state_->done) state_->handle.destroy();
        state_.reset();
    }
    CoroutineStatePtr state_;
};

// A started routine, as returned by StartCoroutine.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(CoroutineStatePtr s) : state_(std::move(s)) {}
    bool running() const { return state_ && state_->running(); }
    const CoroutineStatePtr& state() const { return state_; }
    bool operator==(const Coroutine& o) const { return state_ == o.state_; }

private:
    CoroutineStatePtr state_;
};

// Starts a routine with no host (runs until it ends or is stopped).
Coroutine StartRoutine(Routine r, const Object* host = nullptr);
void StopRoutine(const Coroutine& c);

// Awaitable task with a result. Starts at once; its body continues on the main
// thread after each wait. Awaiting a failed task rethrows its exception.
template <class T>
struct TaskResult {
    std::optional<T> value;
    void Set(T v) { value = std::move(v); }
    T Take() { return std::move(*value); }
};
template <>
struct TaskResult<void> {
    void Take() {}
};

template <class T = void>
class Task {
public:
    struct Shared {
        TaskResult<T> result;
    };
    struct promise_base : PromiseBase {
        std::shared_ptr<Shared> shared = std::make_shared<Shared>();
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void unhandled_exception() {
            state->error = std::current_exception();
            state->done = true;
        }
        using PromiseBase::await_transform;
        WaitAwaiter await_transform(Routine r);
        template <class U>
        auto await_transform(U&& t) -> decltype(std::forward<U>(t).operator co_await()) {
            return std::forward<U>(t).operator co_await();
        }
    };
    struct promise_type;

    Task() = default;
    bool IsCompleted() const { return state_ && state_->done; }
    bool IsFaulted() const { return state_ && state_->done && state_->error; }
    const CoroutineStatePtr& state() const { return state_; }
    std::exception_ptr exception() const { return state_ ? state_->error : nullptr; }
    // The result of a completed task; rethrows its exception. Throws
    // std::logic_error for a task that has not completed.
    decltype(auto) Result() {
        if (!IsCompleted()) throw std::logic_error("Task result read before the task completed");
        if (state_->error) std::rethrow_exception(state_->error);
        return shared_->result.Take();
    }

    // Awaiting a task from another task or routine.
    struct Awaiter {
        Task task;
        bool await_ready() const noexcept { return task.IsCompleted(); }
        template <class P>
        void await_suspend(std::coroutine_handle<P> h) {
            auto& p = h.promise();
            p.state->wait = WaitState{};
            p.state->wait.kind = WaitState::Kind::Child;
            p.state->wait.child = task.state_;
            task.state_->waiter = p.state;
            Scheduler::Register(p.state);
        }
        decltype(auto) await_resume() { return task.Result(); }
    };
    Awaiter operator co_await() const& { return Awaiter{*this}; }

private:
    friend struct promise_type;
    Task(CoroutineStatePtr s, std::shared_ptr<Shared> sh) : state_(std::move(s)), shared_(std::move(sh)) {}
    CoroutineStatePtr state_;
    std::shared_ptr<Shared> shared_;
};

template <class T>
struct Task<T>::promise_type : Task<T>::promise_base {
    Task get_return_object() {
        this->state->isTask = true;
        this->state->handle = std::coroutine_handle<promise_type>::from_promise(*this);
        return Task(this->state, this->shared);
    }
    template <class V>
    void return_value(V&& v) {
        this->shared->result.Set(std::forward<V>(v));
        this->state->done = true;
    }
};

template <>
struct Task<void>::promise_type : Task<void>::promise_base {
    Task get_return_object() {
        this->state->isTask = true;
        this->state->handle = std::coroutine_handle<promise_type>::from_promise(*this);
        return Task(this->state, this->shared);
    }
    void return_void() { this->state->done = true; }
};

template <class T>
PromiseBase::WaitAwaiter Task<T>::promise_base::await_transform(Routine r) {
    auto child = Scheduler::Start(r.Release());
    return WaitChild(child);
}

}  // namespace Engine
