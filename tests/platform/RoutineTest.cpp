// Routines and awaitable tasks: every wait kind, nesting, tasks with results and
// exceptions, and stopping.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/AsyncOperation.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "tests/platform/PlatformTestUtil.h"

using namespace Engine;
using namespace PlatformTest;
using V = std::vector<std::string>;

namespace {

// Tests start at frame 0 with an empty event list, and the frame numbers in the expected events
// count from there.
class RoutineTest : public PlatformFixture {};

// Appends the current frame number, so "tick" recorded during the first frame becomes "tick@1" and
// an event list shows both order and timing.
std::string F(const std::string& what) { return what + "@" + std::to_string(Time::frameCount()); }

// Records its start before any wait, one tick per frame waited, and its end in the same frame as
// the last tick; with n = 0 it would end without waiting.
Routine Frames(int n) {
    Record(F("start"));
    for (int i = 0; i < n; ++i) {
        co_await NextFrame{};
        Record(F("tick"));
    }
    Record(F("end"));
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    Coroutine c = StartRoutine(Frames(2));
    EXPECT_EQ(Events(), (V{"start@0"}));  // runs to its first wait at once
    EXPECT_TRUE(c.running());
    // One frame more than the routine needs, to show that nothing resumes after its end.
    EngineLoop::RunFrames(3);
    EXPECT_EQ(Events(), (V{"start@0", "tick@1", "tick@2", "end@2"}));
    EXPECT_FALSE(c.running());
    EXPECT_EQ(Scheduler::RunningCount(), 0u);
}

TEST_F(RoutineTest, RoutineStartedInUpdateResumesInTheNextFrame) {
    // Start runs during frame 1 and begins the routine there. Its wait must not be served in that
    // same frame, so the tick comes in frame 2, ahead of that frame's LateUpdate.
    struct Starter : Behaviour {
        void Start() override { StartCoroutine(Frames(1)); }
        void LateUpdate() override { Record(F("late")); }
    };
    GameObject::Create("s")->AddComponent<Starter>();
    EngineLoop::RunFrames(2);
    EXPECT_EQ(Events(), (V{"start@1", "late@1", "tick@2", "end@2", "late@2"}));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdate) {
    struct Probe : Behaviour {
        Routine Body() {
            co_await EndOfFrame{};
            Record(F("eof"));
            // This second wait begins while end-of-frame waits are being served, and must go to
            // the next frame instead of resuming in the same pass.
            co_await EndOfFrame{};
            Record(F("eof"));
        }
        void Start() override { StartCoroutine(Body()); }
        void LateUpdate() override { Record(F("late")); }
    };
    GameObject::Create("p")->AddComponent<Probe>();
    EngineLoop::RunFrames(2);
    EXPECT_EQ(Events(), (V{"late@1", "eof@1", "late@2", "eof@2"}));
}

Routine Seconds(float s, bool realtime) {
    if (realtime)
        co_await WaitForSecondsRealtime{s};
    else
        co_await WaitForSeconds{s};
    Record(F("waited"));
}

TEST_F(RoutineTest, WaitForSecondsUsesScaledTime) {
    StartRoutine(Seconds(0.5f, false));
    // Four steps of 0.1 s make 0.4 s, short of the 0.5 s asked for; the fifth reaches it, hence
    // "waited@5".
    EngineLoop::RunFrames(4, 0.1f);
    EXPECT_TRUE(Events().empty());
    EngineLoop::Step(0.1f);
    EXPECT_EQ(Events(), (V{"waited@5"}));
}

TEST_F(RoutineTest, WaitForSecondsFollowsTheTimeScale) {
    // At scale 2 each 0.1 s step counts as 0.2 s: two frames give 0.4 s, the third gives 0.6 s and
    // ends the wait.
    Time::setTimeScale(2);
    StartRoutine(Seconds(0.5f, false));
    EngineLoop::RunFrames(2, 0.1f);
    EXPECT_TRUE(Events().empty());
    EngineLoop::Step(0.1f);
    EXPECT_EQ(Events(), (V{"waited@3"}));

    Events().clear();
    // At scale 0 frames still count but scaled time stands still. The 20 frames after frame 3 end
    // at frame 23, and five more at scale 1 supply the 0.5 s, so the wait ends in frame 28.
    Time::setTimeScale(0);
    StartRoutine(Seconds(0.5f, false));
    EngineLoop::RunFrames(20, 0.1f);
    EXPECT_TRUE(Events().empty());
    Time::setTimeScale(1);
    EngineLoop::RunFrames(5, 0.1f);
    EXPECT_EQ(Events(), (V{"waited@28"}));
}

TEST_F(RoutineTest, WaitForSecondsZeroWaitsOneFrame) {
    // A wait of zero seconds still suspends, so nothing is recorded until the first step.
    StartRoutine(Seconds(0.0f, false));
    EXPECT_TRUE(Events().empty());
    EngineLoop::Step();
    EXPECT_EQ(Events(), (V{"waited@1"}));
}

TEST_F(RoutineTest, WaitForSecondsRealtimeIgnoresTheTimeScale) {
    // Scaled time is frozen here, so the five steps of 0.1 s can end the wait only through
    // unscaled time.
    Time::setTimeScale(0);
    StartRoutine(Seconds(0.5f, true));
    EngineLoop::RunFrames(4, 0.1f);
    EXPECT_TRUE(Events().empty());
    EngineLoop::Step(0.1f);
    EXPECT_EQ(Events(), (V{"waited@5"}));
}

TEST_F(RoutineTest, WaitUntilIsTestedOncePerFrame) {
    int calls = 0;
    bool flag = false;
    // The coroutine reaches its captures through the lambda object, so body must stay alive as a
    // named local until the routine ends; a temporary lambda would be gone at the first resume.
    auto body = [&]() -> Routine {
        co_await WaitUntil{[&] {
            ++calls;
            return flag;
        }};
        Record(F("until"));
    };
    StartRoutine(body());
    EngineLoop::RunFrames(3);
    // Three calls for three frames also show that the predicate is not tested when the routine
    // starts.
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(Events().empty());
    flag = true;
    EngineLoop::Step();
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(Events(), (V{"until@4"}));
    // Once the predicate has returned true it is dropped, so further frames leave the count at 4.
    EngineLoop::RunFrames(2);
    EXPECT_EQ(calls, 4);
}

TEST_F(RoutineTest, WaitWhileIsTestedOncePerFrame) {
    int calls = 0;
    bool busy = true;
    auto body = [&]() -> Routine {
        co_await WaitWhile{[&] {
            ++calls;
            return busy;
        }};
        Record(F("while"));
    };
    StartRoutine(body());
    EngineLoop::RunFrames(2);
    EXPECT_EQ(calls, 2);
    // Changed between frames, so it is noticed by the test of the next frame, the third call.
    busy = false;
    EngineLoop::Step();
    EXPECT_EQ(Events(), (V{"while@3"}));
    EXPECT_EQ(calls, 3);
}

TEST_F(RoutineTest, ThrowingPredicateStopsTheRoutineWithAnError) {
    LogCapture log;
    auto body = []() -> Routine {
        co_await WaitUntil{[]() -> bool { throw std::runtime_error("bad predicate"); }};
        Record("never");
    };
    Coroutine c = StartRoutine(body());
    // The predicate throws inside the frame loop, which must survive it; a second frame shows that
    // it is not tested again, since the error is logged once.
    EngineLoop::RunFrames(2);
    EXPECT_FALSE(c.running());
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(log.Count("bad predicate"), 1u);
}

TEST_F(RoutineTest, AsyncOperationWait) {
    auto op = std::make_shared<AsyncOperation>();
    // The operation is passed as a parameter because the coroutine keeps its own copy of
    // parameters, so this lambda needs no captures that could go out of scope.
    auto body = [](AsyncOperationPtr o) -> Routine {
        co_await o;
        Record(F("op done"));
    };
    StartRoutine(body(op));
    EngineLoop::RunFrames(3);
    EXPECT_TRUE(Events().empty());
    op->Complete();
    EXPECT_TRUE(Events().empty());  // resumed by the frame loop, not by Complete
    EngineLoop::Step();
    EXPECT_EQ(Events(), (V{"op done@4"}));

    // A completed (or null) operation does not suspend.
    Events().clear();
    StartRoutine(body(op));
    StartRoutine(body(nullptr));
    EXPECT_EQ(Events(), (V{"op done@4", "op done@4"}));
}

TEST_F(RoutineTest, DerivedAsyncOperationWait) {
    struct Load : AsyncOperation {
        int value = 0;
    };
    auto op = std::make_shared<Load>();
    auto body = [](std::shared_ptr<Load> o) -> Routine {
        // Awaiting works through the derived pointer too, and o stays usable afterwards for
        // reading the result stored in it.
        co_await o;
        Record("value " + std::to_string(o->value));
    };
    StartRoutine(body(op));
    // The value is set before Complete, so the routine finds it in place when the next step
    // resumes it.
    op->value = 3;
    op->Complete();
    EngineLoop::Step();
    EXPECT_EQ(Events(), (V{"value 3"}));
}

Routine Child(int frames) {
    Record(F("child start"));
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    Record(F("child end"));
}
Routine Parent(int frames) {
    Record(F("parent start"));
    // The child starts at once within this expression, and the parent goes on in the same frame in
    // which the child ends, with no extra frame between them.
    co_await Child(frames);
    Record(F("parent after"));
}

TEST_F(RoutineTest, NestedRoutineIsAwaitedUntilItEnds) {
    StartRoutine(Parent(2));
    EXPECT_EQ(Events(), (V{"parent start@0", "child start@0"}));
    EngineLoop::RunFrames(3);
    EXPECT_EQ(Events(), (V{"parent start@0", "child start@0", "child end@2", "parent after@2"}));
    EXPECT_EQ(Scheduler::RunningCount(), 0u);

    // A child that does not wait at all.
    Events().clear();
    StartRoutine(Parent(0));
    EXPECT_EQ(Events(), (V{"parent start@3", "child start@3", "child end@3", "parent after@3"}));
}

TEST_F(RoutineTest, NestedRoutineStopsWithTheHost) {
    GameObject* go = GameObject::Create("host");
    auto* host = go->AddComponent<Recorder>();
    // Left alone, the child would end in frame 5. The host goes after frame 1 and the test runs to
    // frame 7, so a surviving child would have recorded its end by then.
    host->StartCoroutine(Parent(5));
    EngineLoop::Step();
    Object::Destroy(go);
    EngineLoop::RunFrames(6);
    EXPECT_EQ(CountEvent("child end@5"), 0u);
    EXPECT_EQ(Scheduler::RunningCount(), 0u);
}

// Runs up to its first wait when called, so with frames = 0 the task is already complete when the
// caller receives it.
Task<int> Compute(int v, int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    co_return v * 2;
}

TEST_F(RoutineTest, TaskAwaitedFromARoutine) {
    auto body = []() -> Routine {
        const int v = co_await Compute(21, 2);
        Record(F("got " + std::to_string(v)));
        // Awaiting a completed task does not suspend, so both results carry frame 2.
        const int w = co_await Compute(5, 0);  // already complete
        Record(F("got " + std::to_string(w)));
    };
    StartRoutine(body());
    EngineLoop::RunFrames(3);
    EXPECT_EQ(Events(), (V{"got 42@2", "got 10@2"}));
}

// The first await gives a = 2 in frame 1 and the second b = 4 in frame 2, so the result is 6.
Task<int> Outer() {
    const int a = co_await Compute(1, 1);
    const int b = co_await Compute(a, 1);
    co_return a + b;
}

TEST_F(RoutineTest, TaskAwaitedFromATask) {
    Task<int> t = Outer();
    EXPECT_FALSE(t.IsCompleted());
    // RunUntil stops as soon as the condition holds: the limit is 10 frames, yet the count below
    // is 2.
    EXPECT_TRUE(EngineLoop::RunUntil([&] { return t.IsCompleted(); }, 10));
    EXPECT_EQ(Time::frameCount(), 2);
    EXPECT_FALSE(t.IsFaulted());
    EXPECT_EQ(t.Result(), 6);
}

Task<void> Ticks(int n) {
    for (int i = 0; i < n; ++i) {
        co_await NextFrame{};
        Record(F("task tick"));
    }
}

TEST_F(RoutineTest, VoidTaskAndRoutineAwaitedFromATask) {
    auto outer = []() -> Task<std::string> {
        co_await Ticks(1);
        co_await Child(1);
        // The tick comes in frame 1 and the child ends in frame 2. Steps of 0.02 s then need three
        // frames to cover 0.05 s, so the task returns in frame 5.
        co_await WaitForSeconds{0.05f};
        co_return F("outer");
    };
    Task<std::string> t = outer();
    EngineLoop::RunFrames(10, 0.02f);
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.Result(), "outer@5");
    EXPECT_EQ(Events(), (V{"task tick@1", "child start@1", "child end@2"}));
}

// The exception is kept in the task instead of leaving the call, even when frames is 0 and it is
// thrown before the caller has the task.
Task<int> Fail(int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    throw std::runtime_error("task failed");
    co_return 0;
}

TEST_F(RoutineTest, TaskExceptionsReachTheAwaitingRoutine) {
    LogCapture log;
    auto body = [](int frames) -> Routine {
        try {
            co_await Fail(frames);
            Record("no exception");
        } catch (const std::exception& e) {
            Record(std::string("caught ") + e.what());
        }
    };
    // This routine catches the exception in frame 1, the next one already inside StartRoutine;
    // both record the same text, so their order does not show in the list.
    StartRoutine(body(1));
    StartRoutine(body(0));  // failed before it was awaited
    EngineLoop::RunFrames(2);
    EXPECT_EQ(Events(), (V{"caught task failed", "caught task failed"}));
    EXPECT_TRUE(log.Lines(LogType::Exception).empty());  // observed, so not logged
}

TEST_F(RoutineTest, TaskExceptionsReachTheAwaitingTask) {
    auto outer = []() -> Task<int> {
        // The exception is thrown again here, leaves the outer task uncaught and is stored in it,
        // so Result throws the original type.
        const int v = co_await Fail(1);
        co_return v;
    };
    Task<int> t = outer();
    EngineLoop::RunFrames(3);
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_TRUE(t.IsFaulted());
    EXPECT_NE(t.exception(), nullptr);
    EXPECT_THROW(t.Result(), std::runtime_error);
}

TEST_F(RoutineTest, UnawaitedTaskExceptionIsLogged) {
    LogCapture log;
    {
        // The handle goes away at the end of this scope while the task is still waiting. The task
        // runs on, and since nobody can observe its failure, the failure is logged.
        Task<int> t = Fail(1);
        (void)t;
    }
    EngineLoop::RunFrames(2);
    EXPECT_EQ(log.Count("task failed"), 1u);
}

TEST_F(RoutineTest, UncaughtTaskExceptionInARoutineIsLogged) {
    LogCapture log;
    auto body = []() -> Routine {
        co_await Fail(1);
        Record("never");
    };
    StartRoutine(body());
    EngineLoop::RunFrames(2);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(log.Count("task failed"), 1u);
    // Awaiting counts as observing the task's exception, so the routine it then escapes from is
    // the one that reports it, and there is a single line.
    EXPECT_EQ(log.Lines(LogType::Exception).size(), 1u);
}

TEST_F(RoutineTest, RoutineExceptionIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    auto body = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("routine failed");
    };
    Coroutine c = StartRoutine(body());
    // A second routine in the same frames, whose end in frame 2 proves that the failure in frame 1
    // did not cut the loop short.
    StartRoutine(Frames(2));
    EngineLoop::RunFrames(3);
    EXPECT_FALSE(c.running());
    EXPECT_EQ(log.Count("routine failed"), 1u);
    EXPECT_TRUE(log.Contains("Exception in routine"));
    EXPECT_EQ(CountEvent("end@2"), 1u);
}

// A routine with no end of its own: it goes away only by being stopped, and ticks tells how often
// it was resumed, counting the start.
struct Counter : Behaviour {
    int ticks = 0;
    Routine Tick() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
};

TEST_F(RoutineTest, RoutineStopsWhenItsHostIsDestroyed) {
    GameObject* go = GameObject::Create("host");
    auto* c = go->AddComponent<Counter>();
    Coroutine co = c->StartCoroutine(c->Tick());
    EngineLoop::RunFrames(2);
    // One tick at the start and one in each of two frames.
    EXPECT_EQ(c->ticks, 3);
    Object::Destroy(c);
    EngineLoop::RunFrames(2);
    EXPECT_FALSE(co.running());
    EXPECT_EQ(Scheduler::RunningCount(), 0u);

    // DestroyImmediate of the object between frames, too.
    GameObject* go2 = GameObject::Create("host2");
    auto* c2 = go2->AddComponent<Counter>();
    Coroutine co2 = c2->StartCoroutine(c2->Tick());
    // Here the routine must have stopped before another frame runs, whereas the Destroy case above
    // is checked after two frames.
    Object::DestroyImmediate(go2);
    EXPECT_FALSE(co2.running());
    EngineLoop::RunFrames(2);
    EXPECT_EQ(Scheduler::RunningCount(), 0u);
}

TEST_F(RoutineTest, DestroyedHostRefusesNewRoutines) {
    GameObject* go = GameObject::Create("host");
    auto* c = go->AddComponent<Counter>();
    Object::Destroy(c);
    // Calling Tick only creates the routine; its body would begin in StartCoroutine, which refuses
    // a host marked for destruction, so ticks stays 0.
    Coroutine co = c->StartCoroutine(c->Tick());
    EXPECT_FALSE(co.running());
    EXPECT_EQ(c->ticks, 0);
}

TEST_F(RoutineTest, StopCoroutineAndStopAllCoroutines) {
    GameObject* go = GameObject::Create("host");
    auto* c = go->AddComponent<Counter>();
    Coroutine a = c->StartCoroutine(c->Tick());
    Coroutine b = c->StartCoroutine(c->Tick());
    EngineLoop::Step();
    // Both routines add to the same counter: two ticks at their start and two in this frame. With
    // one of them stopped, the next frame adds a single tick.
    EXPECT_EQ(c->ticks, 4);
    c->StopCoroutine(a);
    EXPECT_FALSE(a.running());
    EXPECT_TRUE(b.running());
    EngineLoop::Step();
    EXPECT_EQ(c->ticks, 5);
    c->StopAllCoroutines();
    EXPECT_FALSE(b.running());
    EngineLoop::RunFrames(2);
    EXPECT_EQ(c->ticks, 5);
    EXPECT_EQ(Scheduler::RunningCount(), 0u);
    // Stopping again, or an empty handle, is harmless.
    c->StopCoroutine(a);
    c->StopCoroutine(Coroutine());
}

// Routines that are stopped from within their own body. A coroutine cannot be freed while it is
// executing, so each runs on to its next wait and must not be resumed from there.
struct SelfStopper : Behaviour {
    // Assigned after StartCoroutine returns; StopsItself waits a frame before reading it, so the
    // handle is set by then.
    Coroutine self;
    Routine StopsAll() {
        co_await NextFrame{};
        Record("stopping all");
        StopAllCoroutines();
        Record("after stop");  // runs on to the next wait, then ends
        co_await NextFrame{};
        Record("never");
    }
    Routine StopsItself() {
        co_await NextFrame{};
        StopCoroutine(self);
        co_await NextFrame{};
        Record("never either");
    }
    Routine DestroysHost() {
        co_await NextFrame{};
        // Destroys the component this body belongs to, so the code after it touches no members.
        Object::DestroyImmediate(gameObject());
        co_await NextFrame{};
        Record("never at all");
    }
};

TEST_F(RoutineTest, RoutineCanStopItselfOrItsHost) {
    GameObject* go = GameObject::Create("host");
    auto* s = go->AddComponent<SelfStopper>();
    s->StartCoroutine(s->StopsAll());
    s->self = s->StartCoroutine(s->StopsItself());
    EngineLoop::RunFrames(3);
    EXPECT_EQ(Events(), (V{"stopping all", "after stop"}));
    EXPECT_EQ(Scheduler::RunningCount(), 0u);

    // Started alone this time, because in the first round StopAllCoroutines covered this routine
    // as well.
    s->self = s->StartCoroutine(s->StopsItself());
    EngineLoop::RunFrames(3);
    EXPECT_FALSE(s->self.running());

    Events().clear();
    s->StartCoroutine(s->DestroysHost());
    EngineLoop::RunFrames(3);
    EXPECT_EQ(GameObject::Find("host"), nullptr);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(Scheduler::RunningCount(), 0u);
}

// Inner is started from inside Outer's first step, so the stop arrives with both bodies active,
// one called from the other, before either has waited.
struct NestedStopper : Behaviour {
    Routine Inner() {
        Record("inner");
        StopAllCoroutines();  // stops its parent too, while both are running
        co_await NextFrame{};
        Record("inner never");
    }
    Routine Outer() {
        Record("outer");
        co_await Inner();
        Record("outer never");
    }
};

TEST_F(RoutineTest, NestedRoutineStoppingEverythingInItsFirstStep) {
    GameObject* go = GameObject::Create("host");
    auto* n = go->AddComponent<NestedStopper>();
    Coroutine c = n->StartCoroutine(n->Outer());
    // Both were stopped during the start, so the returned handle is already finished before any
    // frame has run.
    EXPECT_FALSE(c.running());
    EngineLoop::RunFrames(2);
    EXPECT_EQ(Events(), (V{"outer", "inner"}));
    EXPECT_EQ(Scheduler::RunningCount(), 0u);
}

TEST_F(RoutineTest, PredicateStoppingItsOwnRoutine) {
    GameObject* go = GameObject::Create("host");
    auto* c = go->AddComponent<Counter>();
    auto body = [](Counter* self) -> Routine {
        co_await WaitUntil{[self] {
            self->StopAllCoroutines();
            // True would normally resume the routine, but the stop made just before it takes
            // precedence, so "never" is not recorded.
            return true;
        }};
        Record("never");
    };
    Coroutine co = c->StartCoroutine(body(c));
    EngineLoop::RunFrames(2);
    EXPECT_FALSE(co.running());
    EXPECT_TRUE(Events().empty());
}

TEST_F(RoutineTest, TaskResultBeforeCompletionThrows) {
    Task<int> t = Compute(1, 1);
    // Asking too early and asking an empty task both give logic_error, which keeps misuse apart
    // from an exception thrown by the task's own body.
    EXPECT_THROW(t.Result(), std::logic_error);
    Task<int> empty;
    EXPECT_THROW(empty.Result(), std::logic_error);
    EngineLoop::Step();
    EXPECT_EQ(t.Result(), 2);
}

TEST_F(RoutineTest, StartRoutineWithNoHostRunsToItsEnd) {
    Coroutine c = StartRoutine(Frames(1));
    EXPECT_TRUE(c.running());
    EngineLoop::Step();
    EXPECT_FALSE(c.running());
    EXPECT_EQ(CountEvent("end@1"), 1u);
    // An empty routine is refused quietly.
    EXPECT_FALSE(StartRoutine(Routine()).running());
}

TEST_F(RoutineTest, RoutineNeverStartedIsReleased) {
    { Routine r = Frames(3); }
    EXPECT_TRUE(Events().empty());
    Routine a = Frames(3);
    Routine b = Frames(1);
    // The assignment releases the unstarted three-frame routine that a held and takes over b's, so
    // the events show a single tick.
    a = std::move(b);
    StartRoutine(std::move(a));
    EngineLoop::Step();
    EXPECT_EQ(Events(), (V{"start@0", "tick@1", "end@1"}));
}

TEST_F(RoutineTest, ResetStopsEverything) {
    StartRoutine(Frames(100));
    Task<int> t = Compute(1, 100);
    // Counts the routine and the task alike, although neither has a host.
    EXPECT_EQ(Scheduler::RunningCount(), 2u);
    EngineLoop::ResetForTests();
    EXPECT_EQ(Scheduler::RunningCount(), 0u);
    // The handle outlives the reset and can still be asked; a stopped task does not pass for a
    // completed one.
    EXPECT_FALSE(t.IsCompleted());
}

TEST_F(RoutineTest, HostDestroyedWhileAwaitingATask) {
    GameObject* go = GameObject::Create("host");
    auto* host = go->AddComponent<Recorder>();
    auto body = []() -> Routine {
        const int v = co_await Compute(1, 2);
        Record("got " + std::to_string(v));
    };
    host->StartCoroutine(body());
    EngineLoop::Step();
    // The host goes after frame 1, while the task would deliver 2 in frame 2; the result must not
    // resume a routine whose host is gone.
    Object::Destroy(go);
    EngineLoop::RunFrames(3);
    // The host is a Recorder, which adds its own lifecycle events, so the test counts one event
    // instead of comparing the whole list.
    EXPECT_EQ(CountEvent("got 2"), 0u);
    EXPECT_EQ(Scheduler::RunningCount(), 0u);
}

}  // namespace
