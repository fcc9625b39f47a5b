/*
 * Drives coroutines from a shared list of states, one step at a time. An awaited wait is turned
 * into a WaitState that records the current frame, a deadline, a predicate, an operation or a
 * child. ResumeReady polls those records and removes ended states, while ResumeEndOfFrame handles
 * its own kind of wait. When a routine or task ends, Finished reports an unhandled error and
 * resumes whoever waited for it. Ending, stopping and destroying a frame are kept apart, because a
 * body can stop itself while it is running.
 */
#include "platform/Routine.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Time.h"

namespace Engine {
namespace {
std::vector<CoroutineStatePtr>& List() {
    static std::vector<CoroutineStatePtr> list;
    return list;
}

// The exception is rethrown to get at its message, so the pointer must not be null.
void LogException(const std::exception_ptr& e, const char* what) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        Debug::LogException(std::string(what) + ": " + ex.what());
    } catch (...) {
        Debug::LogException(std::string(what) + ": unknown exception");
    }
}

// Timed and predicate waits need a later frame, so even a wait of zero seconds gives up the
// current one. A 0.5 second wait begun in frame 10 at time 2.0 has the deadline 2.5 and ends in
// the first polled frame after 10 with time 2.5 or more. EndOfFrame and Child waits are never
// ready here; ResumeEndOfFrame and Finished resume them.
bool IsReady(CoroutineState& s) {
    const auto& w = s.wait;
    const long long frame = Time::frameCount();
    switch (w.kind) {
        case WaitState::Kind::NextFrame: return frame > w.frame;
        case WaitState::Kind::Seconds: return frame > w.frame && Time::time() >= w.deadline;
        case WaitState::Kind::Realtime: return frame > w.frame && Time::realtimeSinceStartup() >= w.deadline;
        case WaitState::Kind::Until: return frame > w.frame && w.predicate();
        case WaitState::Kind::Async: return w.op == nullptr || w.op->isDone();
        default: return false;
    }
}
}  // namespace

void Scheduler::Register(const CoroutineStatePtr& state) {
    // Each suspension registers its state again, so this flag keeps the list free of duplicates.
    if (state->registered) return;
    state->registered = true;
    List().push_back(state);
}

// The first step runs inside this call, so the returned state may already be done. Anything the
// body relies on, such as its host, must be set beforehand.
CoroutineStatePtr Scheduler::Start(CoroutineStatePtr state) {
    if (!state) return state;
    Register(state);
    Resume(state);
    return state;
}

namespace {
// Destroys the suspended frame of a routine that was stopped while it ran.
void ReleaseStopped(CoroutineState& s) {
    s.waiter.reset();
    if (s.done) {
        s.handle = nullptr;  // it ended on its own; the frame is gone already
        return;
    }
    if (auto h = s.handle) {
        // The handle is cleared before the frame is destroyed, because destructors of the
        // routine's locals may call back into the scheduler, which must not find it again.
        s.handle = nullptr;
        h.destroy();
    }
}
}  // namespace

void Scheduler::Resume(const CoroutineStatePtr& state) {
    // Resuming a coroutine that is not suspended is undefined behaviour, hence the check on
    // executing.
    if (!state->running() || state->executing) return;
    if (state->hasHost && !state->host.alive()) {
        Stop(state);
        return;
    }
    // The old wait is cleared first, as the body stores its next one while it runs.
    state->wait = WaitState{};
    state->executing = true;
    state->handle.resume();
    state->executing = false;
    if (state->stopped) {
        ReleaseStopped(*state);
        return;
    }
    if (state->done) Finished(state);
}

void Scheduler::Finished(const CoroutineStatePtr& state) {
    // The final suspend point does not suspend, so the frame has destroyed itself by now and the
    // handle would dangle.
    state->handle = nullptr;
    // A routine's error is logged here and its waiter simply continues. A task's error is logged
    // only without a waiter, since awaiting the task rethrows it there.
    if (state->error) {
        if (!state->isTask) {
            LogException(state->error, "Exception in routine");
        } else if (!state->waiter) {
            LogException(state->error, "Unobserved exception in task");
        }
    }
    if (auto w = state->waiter) {
        state->waiter.reset();
        // The waiter is resumed only if it still waits for this very child; it may have been
        // stopped in the meantime.
        if (w->running() && w->wait.kind == WaitState::Kind::Child && w->wait.child == state) Resume(w);
    }
}

// Stopping cuts the link to the waiter, so a parent waiting for this state is not resumed by it. A
// child this state waits for is not stopped along with it.
void Scheduler::Stop(const CoroutineStatePtr& state) {
    if (!state || !state->running()) return;
    state->stopped = true;
    state->waiter.reset();
    // A frame that is running (it stopped itself, or its host went at once) is
    // destroyed by Resume when it suspends; never under its own feet.
    if (state->executing) return;
    if (state->handle) {
        auto h = state->handle;
        state->handle = nullptr;
        h.destroy();
    }
}

void Scheduler::StopAllOn(const Object* host) {
    // Destroying a frame runs destructors that may start routines and change the list, so a copy
    // is walked.
    auto snapshot = List();
    for (auto& s : snapshot)
        if (s->hasHost && (s->host.raw() == host || !s->host.alive())) Stop(s);
}

void Scheduler::ResumeReady() {
    // Routines started during this pass are not in the copy and are first polled in the next pass.
    // The copy also keeps its states alive.
    auto snapshot = List();
    for (auto& s : snapshot) {
        // An earlier step of this pass may have ended or stopped this one.
        if (!s->running()) continue;
        if (s->hasHost && !s->host.alive()) {
            Stop(s);
            continue;
        }
        bool ready = false;
        bool failed = false;
        s->executing = true;  // a predicate may stop its own routine
        try {
            ready = IsReady(*s);
        } catch (...) {
            LogException(std::current_exception(), "Exception in wait predicate");
            failed = true;
        }
        s->executing = false;
        // A stop from within the predicate only set the flag, because executing was true; the
        // frame is released here.
        if (s->stopped) {
            ReleaseStopped(*s);
            continue;
        }
        if (failed) {
            Stop(s);
            continue;
        }
        if (ready) Resume(s);
    }
    auto& list = List();
    // Ended states leave the list only here, after the pass, so the other walkers must check
    // running().
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const CoroutineStatePtr& s) {
                                  if (s->running()) return false;
                                  s->registered = false;
                                  // Drop what it waited on (breaks waiter/child links).
                                  s->wait = WaitState{};
                                  s->waiter.reset();
                                  return true;
                              }),
               list.end());
}

void Scheduler::ResumeEndOfFrame() {
    auto snapshot = List();
    for (auto& s : snapshot)
        if (s->running() && s->wait.kind == WaitState::Kind::EndOfFrame) Resume(s);
}

size_t Scheduler::RunningCount() {
    size_t n = 0;
    for (auto& s : List()) n += s->running() ? 1 : 0;
    return n;
}

void Scheduler::Clear() {
    auto snapshot = List();
    for (auto& s : snapshot) Stop(s);
    // The links are cut after all stops, as a waiter and its child hold shared pointers to each
    // other and would otherwise keep themselves alive.
    for (auto& s : snapshot) {
        s->registered = false;
        s->wait = WaitState{};
        s->waiter.reset();
    }
    List().clear();
}

PromiseBase::WaitAwaiter PromiseBase::await_transform(NextFrame) {
    WaitState w;
    w.kind = WaitState::Kind::NextFrame;
    w.frame = Time::frameCount();
    return Make(std::move(w));
}
PromiseBase::WaitAwaiter PromiseBase::await_transform(EndOfFrame) {
    WaitState w;
    w.kind = WaitState::Kind::EndOfFrame;
    w.frame = Time::frameCount();
    return Make(std::move(w));
}
PromiseBase::WaitAwaiter PromiseBase::await_transform(WaitForSeconds s) {
    WaitState w;
    w.kind = WaitState::Kind::Seconds;
    w.frame = Time::frameCount();
    w.deadline = Time::time() + s.seconds;
    return Make(std::move(w));
}
PromiseBase::WaitAwaiter PromiseBase::await_transform(WaitForSecondsRealtime s) {
    WaitState w;
    w.kind = WaitState::Kind::Realtime;
    w.frame = Time::frameCount();
    w.deadline = Time::realtimeSinceStartup() + s.seconds;
    return Make(std::move(w));
}
PromiseBase::WaitAwaiter PromiseBase::await_transform(WaitUntil u) {
    WaitState w;
    w.kind = WaitState::Kind::Until;
    w.frame = Time::frameCount();
    w.predicate = std::move(u.predicate);
    return Make(std::move(w));
}
PromiseBase::WaitAwaiter PromiseBase::await_transform(WaitWhile u) {
    WaitState w;
    w.kind = WaitState::Kind::Until;
    w.frame = Time::frameCount();
    w.predicate = [p = std::move(u.predicate)] { return !p(); };
    return Make(std::move(w));
}
PromiseBase::WaitAwaiter PromiseBase::await_transform(AsyncOperationPtr op) {
    WaitState w;
    w.kind = WaitState::Kind::Async;
    w.frame = Time::frameCount();
    // Must be worked out before op is moved from. A null or finished operation lets the routine go
    // on without suspending.
    const bool ready = !op || op->isDone();
    w.op = std::move(op);
    return Make(std::move(w), ready);
}
PromiseBase::WaitAwaiter PromiseBase::WaitChild(CoroutineStatePtr child) {
    WaitState w;
    w.kind = WaitState::Kind::Child;
    const bool ready = !child || !child->running();
    // The link is set only while the child runs, since Finished uses it just once, at the child's
    // end. A child has room for one waiter; a later one replaces it.
    if (!ready) child->waiter = state;
    w.child = std::move(child);
    return Make(std::move(w), ready);
}

PromiseBase::WaitAwaiter Routine::promise_type::await_transform(Routine r) {
    auto child = r.Release();
    if (child) {
        // The host is passed on before Start, which already runs the child to its first wait. An
        // empty Routine gives a null child, which WaitChild treats as finished.
        child->host = state->host;
        child->hasHost = state->hasHost;
    }
    child = Scheduler::Start(std::move(child));
    return WaitChild(child);
}

Coroutine StartRoutine(Routine r, const Object* host) {
    auto state = r.Release();
    // An empty Routine yields an empty Coroutine, which StopRoutine accepts and ignores.
    if (!state) return Coroutine();
    if (host) {
        state->host = Ref<Object>(const_cast<Object*>(host));
        state->hasHost = true;
    }
    return Coroutine(Scheduler::Start(std::move(state)));
}

void StopRoutine(const Coroutine& c) { Scheduler::Stop(c.state()); }

}  // namespace Engine
