// The frame loop: phase order within one frame, the clock, fixed steps, the
// settable local date-time, exceptions in callbacks, application moments and
// messages sent to an object by name.
#include <gtest/gtest.h>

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

// Drives the frame loop by hand and compares what happened with exact expectations. A test sets up
// objects, posted messages, phase hooks or routines, runs frames with a chosen delta in seconds,
// and then reads the shared event list, the Recorder counters or the Time values. Because time
// moves only by the deltas passed in, the counts and sums can be exact. The expectations rely on
// each test starting at frame 0 with time scale 1 and an empty event list, so leftover state from
// another test would break them.
class FrameLoopTest : public PlatformFixture {};

// The text is taken by value because the coroutine suspends and outlives the call. A reference to
// the caller's temporary string would dangle by the time Record runs.
Routine RecordNextFrame(std::string what) {
    co_await NextFrame{};
    Record(what);
}
// Resumes in the EndOfFrame phase, before that phase's hooks, as the expected list below shows.
Routine RecordAtEnd(std::string what) {
    co_await EndOfFrame{};
    Record(what);
}

TEST_F(FrameLoopTest, PhasesRunInTheDocumentedOrder) {
    GameObject* a = GameObject::Create("A");
    AddRecorder(a, "a");
    // b is created after this step, so it has not started when the next frame's fixed step runs.
    // That is why only a.FixedUpdate is expected there.
    EngineLoop::Step(0.02f);  // a has started; its fixed steps run from now on

    GameObject* b = GameObject::Create("B");
    AddRecorder(b, "b");
    GameObject* c = GameObject::Create("C");
    Recorder* cr = AddRecorder(c, "c");
    // c has already had its Awake, so it still gets OnDestroy. Being disabled, it gets no
    // OnDisable when it is destroyed.
    cr->setEnabled(false);  // no per-frame callbacks from c, only its destruction
    const char* names[] = {"Messages", "Input", "FixedStep", "Update", "Routines", "Late", "EndOfFrame", "Render"};
    const Phase phases[] = {Phase::Messages, Phase::Input,   Phase::FixedStep,  Phase::Update,
                            Phase::Routines, Phase::Late,    Phase::EndOfFrame, Phase::Render};
    for (int i = 0; i < 8; ++i) {
        // A string local to the iteration, copied into the lambda, because the hook runs long
        // after the iteration has ended.
        const std::string n = names[i];
        EngineLoop::AddPhaseHook(phases[i], [n] { Record("hook." + n); });
    }
    EngineLoop::Post([] { Record("message"); });
    StartRoutine(RecordNextFrame("routine"));
    StartRoutine(RecordAtEnd("endOfFrame"));
    // Destruction is deferred: c.OnDestroy shows up after the EndOfFrame hook and before the
    // Render hook.
    Object::Destroy(c);
    // Drops the Awake, OnEnable and OnDisable events and the whole first frame, so the list holds
    // the second frame alone.
    Events().clear();

    EngineLoop::Step(0.02f);

    // Each hook comes after its phase's own work. Start belongs to the Update phase and precedes
    // the updates, so b.Start comes before a.Update although a was created first. The 0.02 delta
    // equals one fixed step, hence a single a.FixedUpdate.
    const std::vector<std::string> expected = {
        "message",      "hook.Messages", "hook.Input",   "a.FixedUpdate", "hook.FixedStep",  "b.Start",
        "a.Update",     "b.Update",      "hook.Update",  "routine",       "hook.Routines",   "a.LateUpdate",
        "b.LateUpdate", "hook.Late",     "endOfFrame",   "hook.EndOfFrame", "c.OnDestroy",   "hook.Render"};
    EXPECT_EQ(Events(), expected);
}

TEST_F(FrameLoopTest, MessagesPostedDuringTheMessagePhaseWaitForTheNextFrame) {
    EngineLoop::Post([] {
        Record("first");
        // Posted while the queue is being delivered, so it must be held over. If the phase kept
        // draining until the queue was empty, a message that reposts itself would never let the
        // frame end.
        EngineLoop::Post([] { Record("second"); });
    });
    EngineLoop::Post([] { Record("first-b"); });
    EngineLoop::Step();
    EXPECT_EQ(Events(), (std::vector<std::string>{"first", "first-b"}));
    EngineLoop::Step();
    EXPECT_EQ(Events(), (std::vector<std::string>{"first", "first-b", "second"}));
}

TEST_F(FrameLoopTest, RemovedPhaseHookNoLongerRuns) {
    int n = 0;
    // The returned id is the handle for removal. The hook refers to the local n, so it must not
    // run after this test returns.
    const int id = EngineLoop::AddPhaseHook(Phase::Update, [&] { ++n; });
    EngineLoop::Step();
    EngineLoop::RemovePhaseHook(id);
    EngineLoop::Step();
    EXPECT_EQ(n, 1);
}

TEST_F(FrameLoopTest, ClockCountsFramesAndDeltas) {
    EXPECT_EQ(Time::frameCount(), 0);
    EngineLoop::Step(0.1f);
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(Time::time(), 0.1, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 0.1, 1e-6);
    // Real time here is the sum of the deltas passed in, not the wall clock, so it is predictable.
    EXPECT_NEAR(Time::realtimeSinceStartup(), 0.1, 1e-6);

    EngineLoop::RunFrames(3, 0.05f);
    EXPECT_EQ(Time::frameCount(), 4);
    // 0.1 from the first frame plus 3 * 0.05 gives 0.25.
    EXPECT_NEAR(Time::time(), 0.25, 1e-6);
}

TEST_F(FrameLoopTest, DefaultStepIsOneSixtieth) {
    EngineLoop::Step();
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60.0f);
}

TEST_F(FrameLoopTest, TimeScaleZeroStopsScaledTimeAndFixedSteps) {
    GameObject* go = GameObject::Create("fixed");
    Recorder* r = AddRecorder(go, "f");
    // Starts the recorder and leaves one update and 0.02 seconds on the clocks, which the later
    // totals include.
    EngineLoop::Step(0.02f);
    const int fixedBefore = r->fixedUpdates;
    const double timeBefore = Time::time();

    Time::setTimeScale(0);
    EngineLoop::RunFrames(5, 0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    // Exact equality is right here: each frozen frame adds zero, so no rounding can creep in.
    EXPECT_DOUBLE_EQ(Time::time(), timeBefore);
    // 0.02 + 5 * 0.1 = 0.52, since the unscaled clock ignores the scale.
    EXPECT_NEAR(Time::unscaledTime(), 0.52, 1e-5);
    EXPECT_EQ(r->fixedUpdates, fixedBefore);
    // One update from the first step plus five while time stands still.
    EXPECT_EQ(r->updates, 6);  // per-frame callbacks go on
}

TEST_F(FrameLoopTest, TimeScaleTwoDoublesScaledTimeAndFixedSteps) {
    GameObject* go = GameObject::Create("fixed");
    Recorder* r = AddRecorder(go, "f");
    EngineLoop::Step(0.0f);  // start it
    Time::setTimeScale(2);
    EngineLoop::Step(0.05f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.05f);
    EXPECT_NEAR(Time::time(), 0.1, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 0.05, 1e-6);
    // Fixed steps consume scaled time: 0.05 * 2 = 0.1, which holds five steps of 0.02.
    EXPECT_EQ(r->fixedUpdates, 5);
}

TEST_F(FrameLoopTest, FixedStepCountFollowsTheAccumulatedTime) {
    GameObject* go = GameObject::Create("fixed");
    Recorder* r = AddRecorder(go, "f");
    // A zero delta runs a full frame, so the recorder starts, but adds nothing to the fixed-step
    // accumulator.
    EngineLoop::Step(0.0f);
    EXPECT_EQ(r->fixedUpdates, 0);
    EngineLoop::Step(0.1f);
    EXPECT_EQ(r->fixedUpdates, 5);
    // 0.01 is less than one step of 0.02, so it is carried over. The next 0.01 completes the sixth
    // step.
    EngineLoop::Step(0.01f);
    EXPECT_EQ(r->fixedUpdates, 5);
    EngineLoop::Step(0.01f);
    EXPECT_EQ(r->fixedUpdates, 6);
    Time::setFixedDeltaTime(0.05f);
    // With the longer step, 0.1 / 0.05 adds two more: 6 + 2 = 8.
    EngineLoop::Step(0.1f);
    EXPECT_EQ(r->fixedUpdates, 8);
}

TEST_F(FrameLoopTest, FixedStepSeesFixedDeltaAndFixedTime) {
    // Samples the clock from inside FixedUpdate, where deltaTime and time report the fixed step's
    // values instead of the frame's.
    struct Probe : Behaviour {
        std::vector<float> deltas;
        std::vector<double> times;
        void FixedUpdate() override {
            EXPECT_TRUE(Time::inFixedTimeStep());
            deltas.push_back(Time::deltaTime());
            times.push_back(Time::time());
        }
    };
    GameObject* go = GameObject::Create("p");
    auto* p = go->AddComponent<Probe>();
    EngineLoop::Step(0.0f);
    // Splits into two fixed steps, ending at 0.02 and 0.04.
    EngineLoop::Step(0.04f);
    // Must be fatal, because the lines below index both entries.
    ASSERT_EQ(p->deltas.size(), 2u);
    EXPECT_FLOAT_EQ(p->deltas[0], 0.02f);
    EXPECT_NEAR(p->times[0], 0.02, 1e-6);
    EXPECT_NEAR(p->times[1], 0.04, 1e-6);
    EXPECT_FALSE(Time::inFixedTimeStep());
}

TEST_F(FrameLoopTest, MaximumDeltaTimeCapsTheScaledDelta) {
    GameObject* go = GameObject::Create("fixed");
    Recorder* r = AddRecorder(go, "f");
    EngineLoop::Step(0.0f);
    Time::setMaximumDeltaTime(0.1f);
    // The one-second frame is cut to 0.1 scaled seconds, so it costs 5 fixed steps and not 50. The
    // unscaled delta stays uncapped.
    EngineLoop::Step(1.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f);
    EXPECT_NEAR(Time::time(), 0.1, 1e-6);
    EXPECT_EQ(r->fixedUpdates, 5);
}

TEST_F(FrameLoopTest, MaximumDeltaTimeCapsTheDeltaAfterScaling) {
    // A clock slowed a hundred-fold, with its maximum step slowed with it, keeps
    // whole frames: the cap applies to the scaled delta.
    struct Case {
        float scale, maxStep, dt, want;
    };
    // Row one: 1/60 * 0.01 = 1/6000, below the cap; capping first would give about 0.000033. Row
    // two: 1 * 0.01 exceeds the cap and is cut to 0.0033. Row three: 0.25 * 2 = 0.5 is cut to
    // 0.3333, although 0.25 alone would pass.
    const Case cases[] = {
        {0.01f, 0.3333333f * 0.01f, 1.0f / 60, 1.0f / 6000},
        {0.01f, 0.3333333f * 0.01f, 1.0f, 0.003333333f},
        {2.0f, 0.3333333f, 0.25f, 0.3333333f},
        {0.0f, 0.0f, 1.0f / 60, 0.0f},
    };
    for (const Case& c : cases) {
        Time::setTimeScale(c.scale);
        Time::setMaximumDeltaTime(c.maxStep);
        EngineLoop::Step(c.dt);
        EXPECT_NEAR(Time::deltaTime(), c.want, 1e-7) << c.scale << " " << c.dt;
        EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), c.dt);
    }
    // A negative maximum is clamped to zero.
    Time::setMaximumDeltaTime(-1);
    EXPECT_EQ(Time::maximumDeltaTime(), 0.0f);
}

TEST_F(FrameLoopTest, RunUntilStopsWhenThePredicateHolds) {
    // The second argument is the frame limit. The predicate is tested before a frame runs, so the
    // call stops right after the third frame.
    EXPECT_TRUE(EngineLoop::RunUntil([] { return Time::frameCount() >= 3; }, 10));
    EXPECT_EQ(Time::frameCount(), 3);
    // Already true: no frame runs.
    EXPECT_TRUE(EngineLoop::RunUntil([] { return true; }, 10));
    EXPECT_EQ(Time::frameCount(), 3);
}

TEST_F(FrameLoopTest, RunUntilReturnsFalseWhenTheFramesRunOut) {
    int tested = 0;
    EXPECT_FALSE(EngineLoop::RunUntil(
        [&] {
            ++tested;
            return false;
        },
        5));
    EXPECT_EQ(Time::frameCount(), 5);
    // Only a lower bound: the number of frames is fixed at five, but one more test of the
    // predicate around them is allowed.
    EXPECT_GE(tested, 5);
}

TEST_F(FrameLoopTest, ResetRestartsTheClock) {
    EngineLoop::RunFrames(3, 0.1f);
    Time::setTimeScale(0.5f);
    // The reset restores the time scale as well as the counters.
    EngineLoop::ResetForTests();
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::time(), 0.0);
    EXPECT_EQ(Time::realtimeSinceStartup(), 0.0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

// ----- local date-time -----

TEST_F(FrameLoopTest, SettableLocalDateTimeAdvancesWithRealtime) {
    LocalDateTime t;
    t.year = 2024;
    t.month = 2;
    t.day = 28;
    t.hour = 23;
    t.minute = 59;
    t.second = 59;
    t.millisecond = 500;
    // dayOfWeek is left unset in t; it is derived from the date when the clock is read. Sunday
    // counts as 0, so Wednesday is 3.
    Clock::SetLocalNow(t);
    LocalDateTime now = Clock::LocalNow();
    EXPECT_EQ(now.year, 2024);
    EXPECT_EQ(now.day, 28);
    EXPECT_EQ(now.second, 59);
    EXPECT_EQ(now.millisecond, 500);
    EXPECT_EQ(now.dayOfWeek, 3);  // Wednesday

    // Time scale does not matter: the local clock follows real time.
    Time::setTimeScale(0);
    // 23:59:59.500 plus 0.5 reaches midnight exactly, and 0.25 more gives 00:00:00.250. Both
    // deltas are exact in binary, so the milliseconds can be compared for equality.
    EngineLoop::Step(0.5f);
    EngineLoop::Step(0.25f);
    now = Clock::LocalNow();
    EXPECT_EQ(now.year, 2024);
    EXPECT_EQ(now.month, 2);
    EXPECT_EQ(now.day, 29);  // the leap day
    EXPECT_EQ(now.hour, 0);
    EXPECT_EQ(now.minute, 0);
    EXPECT_EQ(now.second, 0);
    EXPECT_EQ(now.millisecond, 250);
    EXPECT_EQ(now.dayOfWeek, 4);  // Thursday
    // No frame runs between the two reads, so both describe the same moment.
    EXPECT_EQ(Clock::LocalNowMillis(), Clock::ToMillis(now));
}

TEST_F(FrameLoopTest, ResetForgetsTheSetLocalDateTime) {
    LocalDateTime t;
    t.year = 2001;
    Clock::SetLocalNow(t);
    EngineLoop::RunFrames(10, 1.0f);
    EngineLoop::ResetForTests();
    // Back on the machine clock: certainly not the year 2001.
    EXPECT_GT(Clock::LocalNow().year, 2001);
}

TEST(ClockTest, MillisRoundTripIncludingALeapDay) {
    LocalDateTime t;
    t.year = 2024;
    t.month = 2;
    t.day = 29;
    t.hour = 12;
    t.minute = 34;
    t.second = 56;
    t.millisecond = 789;
    const int64_t ms = Clock::ToMillis(t);
    // The constant is midnight of 2024-02-29 in milliseconds since 1970. The time of day adds
    // 45296 seconds and 789 ms.
    EXPECT_EQ(ms, 1709164800000LL + ((12 * 60 + 34) * 60 + 56) * 1000LL + 789);
    const LocalDateTime back = Clock::FromMillis(ms);
    EXPECT_EQ(back.year, 2024);
    EXPECT_EQ(back.month, 2);
    EXPECT_EQ(back.day, 29);
    EXPECT_EQ(back.hour, 12);
    EXPECT_EQ(back.minute, 34);
    EXPECT_EQ(back.second, 56);
    EXPECT_EQ(back.millisecond, 789);
    // Computed from the date alone, as t never set it.
    EXPECT_EQ(back.dayOfWeek, 4);

    // The day after the leap day is March 1st.
    const LocalDateTime next = Clock::FromMillis(ms + 86400000LL);
    // 86400000 is one day in milliseconds.
    EXPECT_EQ(next.month, 3);
    EXPECT_EQ(next.day, 1);
    // 2023 had none: Feb 28th + 1 day = March 1st.
    LocalDateTime f;
    f.year = 2023;
    f.month = 2;
    f.day = 28;
    const LocalDateTime m = Clock::FromMillis(Clock::ToMillis(f) + 86400000LL);
    EXPECT_EQ(m.month, 3);
    EXPECT_EQ(m.day, 1);
}

TEST(ClockTest, MillisEdges) {
    LocalDateTime epoch;
    // A default LocalDateTime is 1970-01-01 00:00, the zero of the scale.
    EXPECT_EQ(Clock::ToMillis(epoch), 0);
    const LocalDateTime e = Clock::FromMillis(0);
    EXPECT_EQ(e.year, 1970);
    EXPECT_EQ(e.month, 1);
    EXPECT_EQ(e.day, 1);
    EXPECT_EQ(e.dayOfWeek, 4);

    // Times before 1970 must round down, not toward zero. Truncating division would put -1 on day
    // 0 with a negative time of day; the right answer is the last millisecond of 1969. The weekday
    // has to wrap to a non-negative value too.
    const LocalDateTime before = Clock::FromMillis(-1);
    EXPECT_EQ(before.year, 1969);
    EXPECT_EQ(before.month, 12);
    EXPECT_EQ(before.day, 31);
    EXPECT_EQ(before.hour, 23);
    EXPECT_EQ(before.minute, 59);
    EXPECT_EQ(before.second, 59);
    EXPECT_EQ(before.millisecond, 999);
    EXPECT_EQ(before.dayOfWeek, 3);
    EXPECT_EQ(Clock::ToMillis(before), -1);

    // 2000 is a leap year although it is divisible by 100, because it is also divisible by 400.
    LocalDateTime y2k;
    y2k.year = 2000;
    y2k.month = 2;
    y2k.day = 29;
    const LocalDateTime r = Clock::FromMillis(Clock::ToMillis(y2k));
    EXPECT_EQ(r.year, 2000);
    EXPECT_EQ(r.month, 2);
    EXPECT_EQ(r.day, 29);
    EXPECT_EQ(r.dayOfWeek, 2);  // Tuesday

    // Every day of 2020..2028 survives the round trip.
    LocalDateTime d;
    d.year = 2020;
    int64_t ms = Clock::ToMillis(d);
    // The range has 3288 days, and 9 * 366 = 3294 steps overrun it slightly into 2029, so no day
    // is missed.
    for (int i = 0; i < 9 * 366; ++i, ms += 86400000LL) {
        const LocalDateTime x = Clock::FromMillis(ms);
        ASSERT_EQ(Clock::ToMillis(x), ms) << i;
    }
}

// ----- behaviours reached by the loop -----

TEST_F(FrameLoopTest, ExceptionsInCallbacksAreLoggedAndTheFrameGoesOn) {
    LogCapture log;
    GameObject* a = GameObject::Create("a");
    // Built by hand because the throw flags must be set before AddComponent, which runs Awake at
    // once.
    auto ra = std::make_shared<Recorder>();
    ra->label = "a";
    ra->throwInAwake = true;
    ra->throwInUpdate = true;
    a->AddComponent(ra);
    GameObject* b = GameObject::Create("b");
    AddRecorder(b, "b");
    EngineLoop::Step();
    EngineLoop::Step();
    // Awake ran once and Update ran in both frames. The failures did not disable the behaviour.
    EXPECT_EQ(log.Count("awake failed on purpose"), 1u);
    EXPECT_EQ(log.Count("update failed on purpose"), 2u);
    EXPECT_TRUE(log.Contains("Exception in Awake"));
    EXPECT_TRUE(log.Contains("Exception in Update"));
    for (auto& e : log.Entries())
        if (e.text.find("on purpose") != std::string::npos) {
            EXPECT_EQ(e.type, LogType::Exception);
        }
    // A throwing Update costs neither a its LateUpdate in the same frame nor b any of its
    // callbacks.
    EXPECT_EQ(CountEvent("a.LateUpdate"), 2u);
    EXPECT_EQ(CountEvent("b.Update"), 2u);
    EXPECT_EQ(CountEvent("b.LateUpdate"), 2u);
    EXPECT_EQ(Time::frameCount(), 2);
}

TEST_F(FrameLoopTest, ApplicationMomentsReachLiveBehaviours) {
    struct App : Behaviour {
        std::vector<std::string> seen;
        void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
        void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
        void OnApplicationQuit() override { seen.push_back("quit"); }
    };
    GameObject* go = GameObject::Create("go");
    auto* app = go->AddComponent<App>();
    // These calls reach the behaviour directly. No frame is run, so it has not even started.
    EngineLoop::ApplicationFocus(false);
    EngineLoop::ApplicationPause(true);
    EngineLoop::ApplicationPause(false);
    EngineLoop::ApplicationQuit();
    EXPECT_EQ(app->seen, (V{"blur", "pause", "resume", "quit"}));
}

TEST_F(FrameLoopTest, SendMessageByNameReachesTheNamedObject) {
    struct Receiver : Behaviour {
        std::string got;
        // The return value tells the loop whether the method was handled; false leads to a
        // warning.
        bool OnMessage(const std::string& method, const std::string& arg) override {
            if (method != "OnInit") return false;
            got = arg;
            return true;
        }
    };
    LogCapture log;
    GameObject* go = GameObject::Create("SDKReceiver");
    auto* r = go->AddComponent<Receiver>();
    EngineLoop::SendMessageToObject("SDKReceiver", "OnInit", "{\"ok\":1}");
    // The message is queued, not delivered in the call. It arrives during the next frame.
    EXPECT_EQ(r->got, "");
    EngineLoop::Step();
    EXPECT_EQ(r->got, "{\"ok\":1}");
    EngineLoop::SendMessageToObject("SDKReceiver", "Other", "");
    EngineLoop::SendMessageToObject("Nobody", "OnInit", "");
    EngineLoop::Step();
    // One warning for the method nobody handled and one for the unknown object. The message that
    // was handled adds none.
    EXPECT_EQ(log.Lines(LogType::Warning).size(), 2u);
}

}  // namespace
