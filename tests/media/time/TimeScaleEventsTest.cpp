// The two time-scale events: listener lists by delegate identity, calls in
// registration order, copy-on-write lists changed from several threads, and the
// request's text form.
#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "media/time/TimeScaleEvents.h"
#include "tests/support/FrameworkTest.h"

namespace TimeScaleEventsTests {
namespace {

using GameFramework::MMFreezeFrameEvent;
using GameFramework::MMTimeScaleEvent;
using GameFramework::MMTimeScaleLerpModes;
using GameFramework::MMTimeScaleMethods;
using GameFramework::TimeScaleCurve;
using GameFramework::TimeScaleProperties;

// A listener of both events that writes down what it got (main thread only).
struct Recorder {
    // Optional: a test that only needs counts leaves it null. Recorders that share one vector make
    // the call order visible across listeners and across both events.
    std::vector<std::string>* log = nullptr;
    std::string name;
    // Plain counters without locks, so Trigger may run on one thread only. The threaded test keeps
    // to that: its workers just register and unregister.
    int scaleCalls = 0;
    int freezeCalls = 0;
    MMTimeScaleMethods method{};
    // Slots 0 to 4 are filled by OnScale and slot 5 by OnFreeze, so one Recorder can listen to
    // both events without one overwriting the other's numbers.
    float values[7] = {};
    bool flags[3] = {};
    MMTimeScaleLerpModes mode{};
    // The curves arrive as references, so they are sampled at 0.5 during the call rather than
    // kept. -1 means the curve was empty or no call came.
    float curveAtHalf = -1;
    float resetCurveAtHalf = -1;

    void OnScale(MMTimeScaleMethods m, float timeScale, float duration, bool lerp, float lerpSpeed, bool infinite,
                 MMTimeScaleLerpModes lerpMode, const TimeScaleCurve& lerpCurve, float lerpDuration, bool lerpOnReset,
                 const TimeScaleCurve& lerpCurveOnReset, float lerpDurationOnReset) {
        ++scaleCalls;
        if (log) log->push_back(name);
        method = m;
        values[0] = timeScale;
        values[1] = duration;
        values[2] = lerpSpeed;
        values[3] = lerpDuration;
        values[4] = lerpDurationOnReset;
        flags[0] = lerp;
        flags[1] = infinite;
        flags[2] = lerpOnReset;
        mode = lerpMode;
        // The test for an empty curve is needed because TriggerScale passes {} for both curves.
        curveAtHalf = lerpCurve ? lerpCurve(0.5f) : -1;
        resetCurveAtHalf = lerpCurveOnReset ? lerpCurveOnReset(0.5f) : -1;
    }
    void OnFreeze(float duration) {
        ++freezeCalls;
        if (log) log->push_back(name);
        values[5] = duration;
    }
    // Binds the address of this Recorder, so the object must stay where it is while registered.
    // Each call builds a new delegate that equals the earlier ones, which is why r.Scale() can
    // also be passed to Unregister.
    MMTimeScaleEvent::Listener Scale() { return MMTimeScaleEvent::Listener(this, &Recorder::OnScale); }
    MMFreezeFrameEvent::Listener Freeze() { return MMFreezeFrameEvent::Listener(this, &Recorder::OnFreeze); }
};

// For tests that only ask who was called and in what order; the arguments carry no meaning there.
void TriggerScale() {
    MMTimeScaleEvent::Trigger(MMTimeScaleMethods::For, 1, 0, false, 0, false, MMTimeScaleLerpModes::Speed, {}, 0, false,
                              {}, 0);
}

// The exact listener counts in these tests hold only if both lists are empty when a test begins.
class TimeScaleEventsTest : public TestSupport::FrameworkTest {};

// The numbers all differ, so two swapped arguments would land in the wrong slot and fail. They are
// exact in binary, which allows EXPECT_EQ on floats.
TEST_F(TimeScaleEventsTest, TriggerHandsEveryValueOverInOrder) {
    Recorder r;
    MMTimeScaleEvent::Register(r.Scale());
    MMFreezeFrameEvent::Register(r.Freeze());
    MMTimeScaleEvent::Trigger(MMTimeScaleMethods::Unfreeze, 0.5f, 2, true, 3, true, MMTimeScaleLerpModes::Duration,
                              [](float t) { return t * 0.5f; }, 4, true, [](float t) { return t * 3; }, 5);
    MMFreezeFrameEvent::Trigger(0.25f);
    EXPECT_EQ(r.scaleCalls, 1);
    EXPECT_EQ(r.freezeCalls, 1);
    EXPECT_EQ(r.method, MMTimeScaleMethods::Unfreeze);
    EXPECT_EQ(r.values[0], 0.5f);
    EXPECT_EQ(r.values[1], 2);
    EXPECT_EQ(r.values[2], 3);
    EXPECT_EQ(r.values[3], 4);
    EXPECT_EQ(r.values[4], 5);
    EXPECT_EQ(r.values[5], 0.25f);
    EXPECT_TRUE(r.flags[0]);
    EXPECT_TRUE(r.flags[1]);
    EXPECT_TRUE(r.flags[2]);
    EXPECT_EQ(r.mode, MMTimeScaleLerpModes::Duration);
    // Tells the two curves apart at 0.5: the first gives 0.5 * 0.5 = 0.25, the reset curve 0.5 * 3
    // = 1.5.
    EXPECT_EQ(r.curveAtHalf, 0.25f);
    EXPECT_EQ(r.resetCurveAtHalf, 1.5f);
}

TEST_F(TimeScaleEventsTest, ListenersAreCalledInRegistrationOrderAndRemovedByAnEqualDelegate) {
    std::vector<std::string> log;
    Recorder a{&log, "a"}, b{&log, "b"}, c{&log, "c"};
    for (Recorder* r : {&a, &b, &c}) {
        MMTimeScaleEvent::Register(r->Scale());
        MMFreezeFrameEvent::Register(r->Freeze());
    }
    TriggerScale();
    MMFreezeFrameEvent::Trigger(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "a", "b", "c"}));

    // Delegates made anew, bound to the same method of the same object.
    MMTimeScaleEvent::Unregister(MMTimeScaleEvent::Listener(&b, &Recorder::OnScale));
    // A different recorder leaves each event, b the scale event and a the freeze event. The log
    // then reads a, c from the first trigger and b, c from the second, which shows that the two
    // lists are independent.
    MMFreezeFrameEvent::Unregister(MMFreezeFrameEvent::Listener(&a, &Recorder::OnFreeze));
    log.clear();
    TriggerScale();
    MMFreezeFrameEvent::Trigger(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "b", "c"}));
    EXPECT_EQ(MMTimeScaleEvent::ListenerCount(), 2u);
    EXPECT_EQ(MMFreezeFrameEvent::ListenerCount(), 2u);
}

TEST_F(TimeScaleEventsTest, RegistrationEdgeCases) {
    std::vector<std::string> log;
    Recorder a{&log, "a"}, b{&log, "b"};
    // Twice registered, called twice; one Unregister takes the later registration.
    MMFreezeFrameEvent::Register(a.Freeze());
    MMFreezeFrameEvent::Register(b.Freeze());
    MMFreezeFrameEvent::Register(a.Freeze());
    MMFreezeFrameEvent::Trigger(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a"}));
    // The list is a, b, a here. Dropping the last entry leaves a, b; dropping the first would
    // leave b, a, so the log shows which one went.
    MMFreezeFrameEvent::Unregister(a.Freeze());
    log.clear();
    MMFreezeFrameEvent::Trigger(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));

    // An empty listener is not kept; removing one that is not there changes nothing.
    MMFreezeFrameEvent::Register(MMFreezeFrameEvent::Listener());
    MMFreezeFrameEvent::Unregister(MMFreezeFrameEvent::Listener(&b, &Recorder::OnFreeze));
    // The first of these two calls took b out and this one finds no match. The one listener still
    // counted is the first registration of a.
    MMFreezeFrameEvent::Unregister(MMFreezeFrameEvent::Listener(&b, &Recorder::OnFreeze));
    EXPECT_EQ(MMFreezeFrameEvent::ListenerCount(), 1u);

    // A lambda is its own identity: a copy of its delegate removes it.
    int lambdaCalls = 0;
    const MMFreezeFrameEvent::Listener lambda([&](float) { ++lambdaCalls; });
    MMFreezeFrameEvent::Register(lambda);
    // Same source text, but a separate lambda expression and so a different identity: nothing is
    // removed, and the next Trigger raises lambdaCalls to 1.
    MMFreezeFrameEvent::Unregister(MMFreezeFrameEvent::Listener([&](float) { ++lambdaCalls; }));
    MMFreezeFrameEvent::Trigger(1);
    EXPECT_EQ(lambdaCalls, 1);
    MMFreezeFrameEvent::Unregister(MMFreezeFrameEvent::Listener(lambda));
    MMFreezeFrameEvent::Trigger(1);
    EXPECT_EQ(lambdaCalls, 1);

    // An empty list: nothing happens.
    MMTimeScaleEvent::RuntimeInitialization();
    MMFreezeFrameEvent::RuntimeInitialization();
    EXPECT_EQ(MMFreezeFrameEvent::ListenerCount(), 0u);
    // Recorder a was still registered during the two lambda triggers and wrote to the log, so it
    // has to be cleared before checking that nobody is called.
    log.clear();
    TriggerScale();
    MMFreezeFrameEvent::Trigger(1);
    EXPECT_TRUE(log.empty());
}

TEST_F(TimeScaleEventsTest, RuntimeInitializationEmptiesBothLists) {
    Recorder r;
    MMTimeScaleEvent::Register(r.Scale());
    MMFreezeFrameEvent::Register(r.Freeze());
    MMTimeScaleEvent::RuntimeInitialization();
    EXPECT_EQ(MMTimeScaleEvent::ListenerCount(), 0u);
    // Each event empties only its own list: the freeze listener survives the scale event's reset.
    EXPECT_EQ(MMFreezeFrameEvent::ListenerCount(), 1u);
    MMFreezeFrameEvent::RuntimeInitialization();
    TriggerScale();
    MMFreezeFrameEvent::Trigger(1);
    EXPECT_EQ(r.scaleCalls + r.freezeCalls, 0);
}

// A Trigger calls the list it took when it began.
TEST_F(TimeScaleEventsTest, AChangeDuringATriggerCountsFromTheNextTrigger) {
    std::vector<std::string> log;
    Recorder late{&log, "late"}, second{&log, "second"};
    int selfCalls = 0;
    // Declared before it is assigned because the lambda captures it by reference and needs it to
    // unregister itself. It must hold its final delegate before Register, or the later Unregister
    // would look for a different identity.
    MMFreezeFrameEvent::Listener self;
    self = MMFreezeFrameEvent::Listener([&](float) {
        ++selfCalls;
        log.push_back("self");
        MMFreezeFrameEvent::Unregister(self);
        MMFreezeFrameEvent::Register(late.Freeze());
    });
    MMFreezeFrameEvent::Register(self);
    MMFreezeFrameEvent::Register(second.Freeze());
    MMFreezeFrameEvent::Trigger(1);
    // Removing self in mid-call does not make the running Trigger skip second, and late, added
    // during that call, is not reached yet. The next Trigger runs second and then late, which was
    // appended at the end.
    EXPECT_EQ(log, (std::vector<std::string>{"self", "second"}));
    log.clear();
    MMFreezeFrameEvent::Trigger(1);
    EXPECT_EQ(log, (std::vector<std::string>{"second", "late"}));
    EXPECT_EQ(selfCalls, 1);
}

TEST_F(TimeScaleEventsTest, AListenersExceptionLeavesTriggerAndSkipsTheRest) {
    Recorder after;
    MMTimeScaleEvent::Register(MMTimeScaleEvent::Listener(
        [](MMTimeScaleMethods, float, float, bool, float, bool, MMTimeScaleLerpModes, const TimeScaleCurve&, float, bool,
           const TimeScaleCurve&, float) { throw std::runtime_error("scale"); }));
    MMFreezeFrameEvent::Register(MMFreezeFrameEvent::Listener([](float) { throw std::runtime_error("freeze"); }));
    // Registered behind the throwing listeners on purpose: its counts stay 0 only if the exception
    // ends the loop instead of being caught for each listener.
    MMTimeScaleEvent::Register(after.Scale());
    MMFreezeFrameEvent::Register(after.Freeze());
    EXPECT_THROW(TriggerScale(), std::runtime_error);
    EXPECT_THROW(MMFreezeFrameEvent::Trigger(1), std::runtime_error);
    EXPECT_EQ(after.scaleCalls, 0);
    EXPECT_EQ(after.freezeCalls, 0);
}

// Four threads register and unregister listeners of both events while the main
// thread triggers both again and again; afterwards each list holds exactly what
// the threads left in it.
TEST_F(TimeScaleEventsTest, ListsChangedFromFourThreadsWhileTheMainThreadTriggers) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 24;
    constexpr int kRounds = 60;
    // Sized in full before any thread starts and never resized, since the delegates hold the
    // addresses of these recorders.
    std::vector<std::vector<Recorder>> recorders(kThreads, std::vector<Recorder>(kPerThread));
    std::atomic<int> running{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The index t is captured by value because the loop goes on changing it; the rest is
        // shared by reference. Each thread works on its own row of recorders.
        threads.emplace_back([&, t] {
            std::vector<Recorder>& own = recorders[static_cast<size_t>(t)];
            for (int round = 0; round < kRounds; ++round) {
                const bool last = round == kRounds - 1;
                for (Recorder& r : own) {
                    MMTimeScaleEvent::Register(r.Scale());
                    MMFreezeFrameEvent::Register(r.Freeze());
                }
                // Every round takes them all off again but the last, which leaves
                // the even ones of the scale event and the odd ones of the freeze event.
                for (int i = 0; i < kPerThread; ++i) {
                    Recorder& r = own[static_cast<size_t>(i)];
                    // In the last round listener 3 leaves the scale event and stays on the freeze
                    // event, while listener 4 does the reverse. In earlier rounds both leave both.
                    if (!last || i % 2 == 1) MMTimeScaleEvent::Unregister(MMTimeScaleEvent::Listener(&r, &Recorder::OnScale));
                    if (!last || i % 2 == 0) MMFreezeFrameEvent::Unregister(r.Freeze());
                }
            }
            // Comes after the thread's last list change, so the main loop keeps triggering until
            // all four threads are done.
            running.fetch_sub(1);
        });
    }
    int triggers = 0;
    while (running.load() > 0) {
        TriggerScale();
        MMFreezeFrameEvent::Trigger(0.5f);
        ++triggers;
    }
    // The counts below are exact only once no thread can change the lists any more.
    for (std::thread& thread : threads) thread.join();
    EXPECT_GT(triggers, 0);

    // 4 * 24 / 2 = 48 listeners remain on each event, half of every thread's recorders.
    EXPECT_EQ(MMTimeScaleEvent::ListenerCount(), static_cast<size_t>(kThreads * kPerThread / 2));
    EXPECT_EQ(MMFreezeFrameEvent::ListenerCount(), static_cast<size_t>(kThreads * kPerThread / 2));
    // How many calls arrived during the concurrent part depends on timing, so the counters restart
    // at zero and a single Trigger of each event gives exact numbers.
    for (auto& own : recorders)
        for (Recorder& r : own) r.scaleCalls = r.freezeCalls = 0;
    TriggerScale();
    MMFreezeFrameEvent::Trigger(0.5f);
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kPerThread; ++i) {
            const Recorder& r = recorders[static_cast<size_t>(t)][static_cast<size_t>(i)];
            // Checks each listener by itself, because a lost entry and a stray one could cancel
            // out in the total count.
            EXPECT_EQ(r.scaleCalls, i % 2 == 0 ? 1 : 0) << "thread " << t << " listener " << i;
            EXPECT_EQ(r.freezeCalls, i % 2 == 1 ? 1 : 0) << "thread " << t << " listener " << i;
        }
    }
}

TEST_F(TimeScaleEventsTest, TextFormWritesScaleDurationLerpSpeedAndEndlessFlag) {
    struct Case {
        TimeScaleProperties request;
        const char* text;
    };
    TimeScaleProperties full;
    full.TimeScale = 1.5f;
    full.Duration = 0.1f;
    full.TimeScaleLerp = true;
    full.LerpSpeed = 2;
    full.Infinite = true;
    full.TimeScaleLerpMode = MMTimeScaleLerpModes::Duration;  // not part of the text
    full.TimeScaleLerpDuration = 7;
    TimeScaleProperties third;
    third.TimeScale = 1.0f / 3;
    third.Duration = -0.25f;
    // Small enough to be written with an exponent, which is expected as a capital E with a sign
    // and two digits: 1E-05.
    third.LerpSpeed = 1e-5f;
    const Case cases[] = {
        {TimeScaleProperties{.TimeScale = 0.5f, .Duration = 2}, "REQUESTED ts=0.5 time=2 lerp=False speed=0 keep=False"},
        {TimeScaleProperties{}, "REQUESTED ts=0 time=0 lerp=False speed=0 keep=False"},
        {full, "REQUESTED ts=1.5 time=0.1 lerp=True speed=2 keep=True"},
        // The shortest text that reads back as the same float.
        {third, "REQUESTED ts=0.33333334 time=-0.25 lerp=False speed=1E-05 keep=False"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.request.ToString(), c.text);
}

}  // namespace
}  // namespace TimeScaleEventsTests
