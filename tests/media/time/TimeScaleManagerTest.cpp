// The time-scale manager, frame by frame: stacked requests counting down in real
// time, the three interpolation modes, freezes, the return to normal, and what
// reaches the engine's time scale, fixed step and maximum step.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "media/time/TimeScaleManager.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "tests/support/FrameworkTest.h"

namespace TimeScaleManagerTests {
namespace {

using Engine::Time;
using GameFramework::MMFreezeFrameEvent;
using GameFramework::MMTimeScaleEvent;
using GameFramework::MMTimeScaleLerpModes;
using GameFramework::MMTimeScaleMethods;
using GameFramework::TimeScaleCurve;
using GameFramework::TimeScaleManager;
using GameFramework::TimeScaleProperties;
using Modes = MMTimeScaleLerpModes;

// A frame length that sums without rounding, so that durations end on exact frames.
constexpr float kDt = 0.125f;
// The engine clock's start values.
constexpr float kFixed = 0.02f;
constexpr float kMaximum = 0.3333333f;
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Raises a request through the event, as other code does.
void Raise(const TimeScaleProperties& p) {
    MMTimeScaleEvent::Trigger(MMTimeScaleMethods::For, p.TimeScale, p.Duration, p.TimeScaleLerp, p.LerpSpeed,
                              p.Infinite, p.TimeScaleLerpMode, p.TimeScaleLerpCurve, p.TimeScaleLerpDuration,
                              p.TimeScaleLerpOnReset, p.TimeScaleLerpCurveOnReset, p.TimeScaleLerpDurationOnReset);
}

void RaiseCommand(MMTimeScaleMethods method) {
    MMTimeScaleEvent::Trigger(method, 0, 0, false, 0, false, Modes::Speed, {}, 0.2f, false, {}, 0.2f);
}

class TimeScaleManagerTest : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Restart();
    }
    // A fresh manager on a fresh clock, run through its host's start-up steps.
    void Restart() {
        TimeScaleManager::InitializeStatics();
        Time::ResetForTests();
        m = TimeScaleManager::I();
        m->PreInitialization();
        m->StartListening();
        m->FirstFrame();
    }
    // Frames of the engine, each followed by the manager's per-frame step.
    void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) {
            Engine::EngineLoop::Step(dt);
            m->Tick();
        }
    }
    size_t Count() const { return m->Requests().size(); }

    TimeScaleManager* m = nullptr;
};

TEST_F(TimeScaleManagerTest, StartsAtNormalAndInitializationRecordsTheEngineSteps) {
    const TimeScaleManager fresh;
    EXPECT_EQ(fresh.NormalTimeScale, 1);
    EXPECT_TRUE(fresh.UpdateTimescale && fresh.UpdateFixedDeltaTime && fresh.UpdateMaximumDeltaTime);
    EXPECT_EQ(fresh.CurrentTimeScale, 1);
    EXPECT_EQ(fresh.TargetTimeScale, 1);
    EXPECT_EQ(fresh.TimeScaleLastTime(), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(fresh.InitialFixedDeltaTime(), 0);
    EXPECT_EQ(fresh.CurrentProperty().ToString(), "REQUESTED ts=0 time=0 lerp=False speed=0 keep=False");

    // Initialization with a normal scale of its own and engine steps set by the game.
    TimeScaleManager::InitializeStatics();
    Time::setFixedDeltaTime(0.04f);
    Time::setMaximumDeltaTime(0.25f);
    m = TimeScaleManager::I();
    m->NormalTimeScale = 0.5f;
    m->PreInitialization();
    m->FirstFrame();
    EXPECT_EQ(m->InitialFixedDeltaTime(), 0.04f);
    EXPECT_EQ(m->InitialMaximumDeltaTime(), 0.25f);
    EXPECT_EQ(m->TargetTimeScale, 0.5f);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), 0.125f);
    EXPECT_EQ(m->CurrentTimeScale, 0.5f);
    EXPECT_EQ(m->TimeScaleLastTime(), 0.5f);
}

TEST_F(TimeScaleManagerTest, EventsBuildRequestsInFieldOrder) {
    Frames(3);  // real time 0.375 s
    const TimeScaleCurve curve = [](float t) { return t / 4; };
    const TimeScaleCurve back = [](float t) { return t / 8; };
    Raise({0.5f, 2, false, 3, true, Modes::NoInterpolation, curve, 4, true, back, 5});
    ASSERT_EQ(Count(), 1u);
    const TimeScaleProperties& r = m->Requests().back();
    EXPECT_EQ(r.TimeScale, 0.5f);
    EXPECT_EQ(r.Duration, 2);
    EXPECT_FALSE(r.TimeScaleLerp);
    EXPECT_EQ(r.LerpSpeed, 3);
    EXPECT_TRUE(r.Infinite);
    EXPECT_EQ(r.TimeScaleLerpMode, Modes::NoInterpolation);
    ASSERT_TRUE(r.TimeScaleLerpCurve && r.TimeScaleLerpCurveOnReset);
    EXPECT_EQ(r.TimeScaleLerpCurve(1), 0.25f);
    EXPECT_EQ(r.TimeScaleLerpDuration, 4);
    EXPECT_TRUE(r.TimeScaleLerpOnReset);
    EXPECT_EQ(r.TimeScaleLerpCurveOnReset(1), 0.125f);
    EXPECT_EQ(r.TimeScaleLerpDurationOnReset, 5);
    EXPECT_EQ(m->StartedAt(), 0.375f);

    // The raisers: an endless request, a freeze of zeros, and the Reset command.
    m->SetTimeScaleTo(0.4f);
    EXPECT_EQ(m->Requests().back().ToString(), "REQUESTED ts=0.4 time=0 lerp=False speed=0 keep=True");
    EXPECT_EQ(m->Requests().back().TimeScaleLerpDuration, 0.2f);
    EXPECT_EQ(m->Requests().back().TimeScaleLerpDurationOnReset, 0.2f);
    m->SetFreezeFrame(0.3f);
    const TimeScaleProperties& freeze = m->Requests().back();
    EXPECT_EQ(freeze.ToString(), "REQUESTED ts=0 time=0.3 lerp=False speed=0 keep=False");
    EXPECT_EQ(freeze.TimeScaleLerpMode, Modes::Speed);
    EXPECT_FALSE(freeze.TimeScaleLerpCurve || freeze.TimeScaleLerpCurveOnReset || freeze.TimeScaleLerpOnReset);
    EXPECT_EQ(freeze.TimeScaleLerpDuration + freeze.TimeScaleLerpDurationOnReset, 0);
    EXPECT_EQ(Count(), 3u);

    // A method outside the three does nothing.
    RaiseCommand(static_cast<MMTimeScaleMethods>(7));
    EXPECT_EQ(Count(), 3u);
    m->ResetTimeScaleToNormalTime();
    EXPECT_EQ(Count(), 0u);
}

TEST_F(TimeScaleManagerTest, RaisersReachTheManagerOnlyWhileItListens) {
    m->StartListening();  // a second call registers nothing more
    EXPECT_EQ(MMTimeScaleEvent::ListenerCount(), 1u);
    EXPECT_EQ(MMFreezeFrameEvent::ListenerCount(), 1u);
    m->StopListening();
    EXPECT_EQ(MMTimeScaleEvent::ListenerCount(), 0u);
    EXPECT_EQ(MMFreezeFrameEvent::ListenerCount(), 0u);
    m->SetTimeScaleTo(0.5f);
    m->SetFreezeFrame(1);
    EXPECT_EQ(Count(), 0u);
    m->StartListening();
    m->SetFreezeFrame(1);
    EXPECT_EQ(Count(), 1u);
}

// 0.5 for 2 s over an endless 0.2: 0.5 governs for 2 s of real time, then 0.2;
// ending the endless one returns to normal.
TEST_F(TimeScaleManagerTest, ANewerRequestGovernsUntilItEndsThenTheOneBeneath) {
    struct Step {
        const char* what;
        std::function<void()> act;
        float scale;
        size_t requests;
    };
    const Step steps[] = {
        {"endless 0.2", [&] { m->SetTimeScaleTo(0.2f); }, 1, 1},
        {"first frame", [&] { Frames(1); }, 0.2f, 1},
        {"0.5 for 2 s", [&] { Raise({.TimeScale = 0.5f, .Duration = 2}); }, 0.2f, 2},
        {"0.125 s", [&] { Frames(1); }, 0.5f, 2},
        {"1.875 s", [&] { Frames(14); }, 0.5f, 2},
        {"2 s", [&] { Frames(1); }, 0.2f, 1},
        {"5 s", [&] { Frames(24); }, 0.2f, 1},
        {"unfreeze", [&] { RaiseCommand(MMTimeScaleMethods::Unfreeze); }, 1, 0},
        {"a frame later", [&] { Frames(1); }, 1, 0},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(Time::timeScale(), s.scale) << s.what;
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), kFixed * s.scale) << s.what;
        EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), kMaximum * s.scale) << s.what;
        EXPECT_EQ(m->CurrentTimeScale, s.scale) << s.what;
        EXPECT_EQ(Count(), s.requests) << s.what;
    }
}

TEST_F(TimeScaleManagerTest, ARequestBeneathTheTopDoesNotCountDown) {
    Raise({.TimeScale = 0.2f, .Duration = 1});
    Raise({.TimeScale = 0.5f, .Duration = 0.5f});
    Frames(3);
    EXPECT_EQ(m->Requests().front().Duration, 1);
    EXPECT_EQ(m->Requests().back().Duration, 0.125f);
    // The top ends; the one beneath loses the same frame's time.
    Frames(1);
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(m->Requests().back().Duration, 0.875f);
    EXPECT_EQ(Time::timeScale(), 0.2f);
    Frames(6);
    EXPECT_EQ(Count(), 1u);
    Frames(1);
    EXPECT_EQ(Count(), 0u);
    EXPECT_EQ(Time::timeScale(), 1);
}

// A freeze: scale 0 for its length in real time, the fixed step left at its last
// value, the maximum step 0; then everything back at once.
TEST_F(TimeScaleManagerTest, AFreezeStopsTimeKeepsTheFixedStepAndReturnsAtOnce) {
    constexpr float kFreezeDt = 1.0f / 64;
    for (const float beneath : {0.0f, 0.5f}) {
        Restart();
        const float before = beneath > 0 ? beneath : 1.0f;
        if (beneath > 0) {
            m->SetTimeScaleTo(beneath);
            Frames(1, kFreezeDt);
        }
        m->SetFreezeFrame(0.1f);
        // Six frames of 1/64 s leave some of the 0.1 s; the seventh ends it.
        for (int frame = 1; frame <= 7; ++frame) {
            Frames(1, kFreezeDt);
            const bool frozen = frame <= 6;
            const std::string where = "beneath " + std::to_string(beneath) + " frame " + std::to_string(frame);
            EXPECT_EQ(Time::timeScale(), frozen ? 0.0f : before) << where;
            EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), kFixed * before) << where;
            EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), frozen ? 0.0f : kMaximum * before) << where;
            EXPECT_EQ(Count(), (frozen ? 1u : 0u) + (beneath > 0 ? 1u : 0u)) << where;
        }
    }
}

// Only a Duration-mode change widens the request's life to its lerp durations.
TEST_F(TimeScaleManagerTest, ADurationModeRequestLivesAsLongAsItsLongestLength) {
    struct Case {
        bool lerp;
        Modes mode;
        float duration, lerpDuration, resetDuration;
        float life;
    };
    const Case cases[] = {
        {true, Modes::Duration, 1, 2, 3, 3},
        {true, Modes::Duration, 1, 2, 0, 2},
        {true, Modes::Duration, 4, 2, 3, 4},
        {false, Modes::Duration, 1, 2, 3, 1},
        {true, Modes::Speed, 1, 2, 3, 1},
        {true, Modes::NoInterpolation, 1, 2, 3, 1},
    };
    for (const Case& c : cases) {
        Restart();
        TimeScaleProperties p;
        p.TimeScale = 0.5f;
        p.Duration = c.duration;
        p.TimeScaleLerp = c.lerp;
        p.TimeScaleLerpMode = c.mode;
        p.TimeScaleLerpDuration = c.lerpDuration;
        p.TimeScaleLerpDurationOnReset = c.resetDuration;
        Raise(p);
        const std::string where = "life " + std::to_string(c.life) + " mode " + std::to_string(static_cast<int>(c.mode));
        ASSERT_EQ(Count(), 1u) << where;
        EXPECT_EQ(m->Requests().back().Duration, c.life) << where;
        const int frames = static_cast<int>(c.life / kDt);
        Frames(frames - 1);
        EXPECT_EQ(Count(), 1u) << where;
        Frames(1);
        EXPECT_EQ(Count(), 0u) << where;
    }
}

// Speed mode closes frame time × LerpSpeed of the gap each frame; a speed of 0 or
// less counts as 1, and a share above 1 reaches the target at once.
TEST_F(TimeScaleManagerTest, SpeedModeClosesARateDependentShareOfTheGap) {
    struct Case {
        float lerpSpeed;
        float first, second;
    };
    const Case cases[] = {
        {0, 0.9375f, 0.8828125f},  // 1 − 0.5 × 0.125, then 0.9375 − 0.4375 × 0.125
        {-2, 0.9375f, 0.8828125f},
        {1, 0.9375f, 0.8828125f},
        {2, 0.875f, 0.78125f},
        {100, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        Restart();
        Raise({.TimeScale = 0.5f, .Duration = 10, .TimeScaleLerp = true, .LerpSpeed = c.lerpSpeed});
        Frames(1);
        EXPECT_EQ(Time::timeScale(), c.first) << c.lerpSpeed;
        Frames(1);
        EXPECT_EQ(Time::timeScale(), c.second) << c.lerpSpeed;
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), kFixed * c.second) << c.lerpSpeed;
        // The substitute speed is the counted copy's; the request keeps its own.
        EXPECT_EQ(m->CurrentProperty().LerpSpeed, c.lerpSpeed > 0 ? c.lerpSpeed : 1) << c.lerpSpeed;
        EXPECT_EQ(m->Requests().back().LerpSpeed, c.lerpSpeed) << c.lerpSpeed;
    }
}

// Duration mode blends by the curve at elapsed / lerp duration (linear without a
// curve, limited to 0 … 1) from the engine's current scale each frame.
TEST_F(TimeScaleManagerTest, DurationModeFollowsItsCurveOrALineWithoutOne) {
    constexpr float kQuarter = 0.25f;
    struct Case {
        const char* name;
        TimeScaleCurve curve;
        float scales[5];
    };
    const Case cases[] = {
        {"none", {}, {0.875f, 0.6875f, 0.546875f, 0.5f, 0.5f}},
        {"square", [](float t) { return t * t; }, {0.96875f, 0.8515625f, 0.65380859375f, 0.5f, 0.5f}},
        {"above 1", [](float) { return 2.0f; }, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
        // Held at 0 until the lerp duration is exceeded, then the target.
        {"below 0", [](float) { return -1.0f; }, {1, 1, 1, 1, 0.5f}},
    };
    for (const Case& c : cases) {
        Restart();
        Raise({.TimeScale = 0.5f,
               .Duration = 10,
               .TimeScaleLerp = true,
               .TimeScaleLerpMode = Modes::Duration,
               .TimeScaleLerpCurve = c.curve,
               .TimeScaleLerpDuration = 1});
        for (int frame = 0; frame < 5; ++frame) {
            Frames(1, kQuarter);
            EXPECT_EQ(Time::timeScale(), c.scales[frame]) << c.name << " frame " << frame + 1;
        }
    }
}

// A lerp duration of 0 or less (or NaN) applies the target at once: no 0 / 0.
TEST_F(TimeScaleManagerTest, ADurationModeChangeWithoutLengthAppliesTheTargetAtOnce) {
    struct Case {
        const char* name;
        float lerpDuration;
        bool sameFrame;  // the per-frame step runs at the real time of the push
    };
    const Case cases[] = {
        {"0, same frame", 0, true},
        {"0, next frame", 0, false},
        {"negative", -1, true},
        {"NaN", kNaN, true},
    };
    for (const Case& c : cases) {
        Restart();
        Raise({.TimeScale = 0.5f,
               .Duration = 1,
               .TimeScaleLerp = true,
               .TimeScaleLerpMode = Modes::Duration,
               .TimeScaleLerpDuration = c.lerpDuration});
        if (c.sameFrame)
            m->Tick();
        else
            Frames(1);
        EXPECT_EQ(Time::timeScale(), 0.5f) << c.name;
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), kFixed * 0.5f) << c.name;
        EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), kMaximum * 0.5f) << c.name;
        EXPECT_EQ(m->CurrentTimeScale, 0.5f) << c.name;
    }
}

// No NaN or negative value reaches the engine: a NaN keeps the values last
// written, a negative value counts as a freeze.
TEST_F(TimeScaleManagerTest, ApplyTimeScaleWritesNoNaNAndNoNegativeValue) {
    struct Case {
        float value;
        float scale, fixed, maximum;
    };
    const Case cases[] = {
        {kNaN, 1, kFixed, kMaximum},
        {-1, 0, kFixed, 0},
        {-0.0f, 0, kFixed, 0},
        {-std::numeric_limits<float>::infinity(), 0, kFixed, 0},
        {2, 2, kFixed * 2, kMaximum * 2},
    };
    for (const Case& c : cases) {
        Restart();
        m->ApplyTimeScale(c.value);
        EXPECT_EQ(Time::timeScale(), c.scale) << c.value;
        EXPECT_FALSE(std::signbit(Time::timeScale())) << c.value;
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), c.fixed) << c.value;
        EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), c.maximum) << c.value;
        EXPECT_EQ(m->TimeScaleLastTime(), c.scale) << c.value;
    }
    // A curve answering NaN leaves the scale where it was.
    Restart();
    Raise({.TimeScale = 0.5f,
           .Duration = 1,
           .TimeScaleLerp = true,
           .TimeScaleLerpMode = Modes::Duration,
           .TimeScaleLerpCurve = [](float) { return std::numeric_limits<float>::quiet_NaN(); },
           .TimeScaleLerpDuration = 0.5f});
    Frames(2);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), kMaximum);
    // Past its lerp duration the target comes.
    Frames(3);
    EXPECT_EQ(Time::timeScale(), 0.5f);
}

// The same value twice changes nothing the second time, even when other code set
// the engine in between.
TEST_F(TimeScaleManagerTest, ApplyingTheLastValueAgainChangesNothing) {
    m->ApplyTimeScale(0.5f);
    Time::setTimeScale(0.9f);
    Time::setFixedDeltaTime(0.05f);
    Time::setMaximumDeltaTime(0.2f);
    m->ApplyTimeScale(0.5f);
    EXPECT_EQ(Time::timeScale(), 0.9f);
    EXPECT_EQ(Time::fixedDeltaTime(), 0.05f);
    EXPECT_EQ(Time::maximumDeltaTime(), 0.2f);
    EXPECT_EQ(m->CurrentTimeScale, 0.5f);
    // So an endless request of that value does not win the engine back either.
    m->SetTimeScaleTo(0.5f);
    Frames(2);
    EXPECT_EQ(Time::timeScale(), 0.9f);
    m->ApplyTimeScale(0.25f);
    EXPECT_EQ(Time::timeScale(), 0.25f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), kFixed * 0.25f);
    EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), kMaximum * 0.25f);
}

TEST_F(TimeScaleManagerTest, TheUpdateFlagsChooseWhatReachesTheEngine) {
    struct Case {
        bool timescale, fixed, maximum;
        float scale, fixedStep, maximumStep, readBack;
    };
    const Case cases[] = {
        {true, true, true, 0.5f, kFixed * 0.5f, kMaximum * 0.5f, 0.5f},
        // The scale read back is the engine's own.
        {false, true, true, 1, kFixed * 0.5f, kMaximum * 0.5f, 1},
        {true, false, true, 0.5f, kFixed, kMaximum * 0.5f, 0.5f},
        {true, true, false, 0.5f, kFixed * 0.5f, kMaximum, 0.5f},
    };
    for (const Case& c : cases) {
        Restart();
        m->UpdateTimescale = c.timescale;
        m->UpdateFixedDeltaTime = c.fixed;
        m->UpdateMaximumDeltaTime = c.maximum;
        m->ApplyTimeScale(0.5f);
        const std::string where = std::to_string(c.timescale) + std::to_string(c.fixed) + std::to_string(c.maximum);
        EXPECT_EQ(Time::timeScale(), c.scale) << where;
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), c.fixedStep) << where;
        EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), c.maximumStep) << where;
        EXPECT_EQ(m->CurrentTimeScale, c.readBack) << where;
        EXPECT_EQ(m->TimeScaleLastTime(), c.readBack) << where;
    }
}

TEST_F(TimeScaleManagerTest, NoInterpolationNeverChangesTheScaleButCountsDownAndEnds) {
    Raise({.TimeScale = 0.5f, .Duration = 0.5f, .TimeScaleLerp = true, .TimeScaleLerpMode = Modes::NoInterpolation});
    for (int frame = 1; frame <= 4; ++frame) {
        Frames(1);
        EXPECT_EQ(Time::timeScale(), 1) << frame;
        EXPECT_EQ(Count(), frame < 4 ? 1u : 0u) << frame;
        if (frame < 4) {
            EXPECT_EQ(m->Requests().back().Duration, 0.5f - kDt * static_cast<float>(frame)) << frame;
        }
    }
}

// Reset, SetTimeScale (float) and ResetTimeScale drop every request at once and
// apply their value; the next per-frame step heads for the normal scale again.
TEST_F(TimeScaleManagerTest, ResetAndAFixedScaleDropEveryRequest) {
    struct Case {
        const char* name;
        std::function<void()> act;
        float scale;
    };
    const Case cases[] = {
        {"Reset event", [&] { RaiseCommand(MMTimeScaleMethods::Reset); }, 1},
        {"ResetTimeScaleToNormalTime", [&] { m->ResetTimeScaleToNormalTime(); }, 1},
        {"ResetTimeScale", [&] { m->ResetTimeScale(); }, 1},
        {"SetTimeScale(0.3)", [&] { m->SetTimeScale(0.3f); }, 0.3f},
    };
    for (const Case& c : cases) {
        Restart();
        m->SetTimeScaleTo(0.2f);
        Raise({.TimeScale = 0.5f, .Duration = 2});
        Raise({.TimeScale = 0.7f, .Duration = 1});
        Frames(1);
        ASSERT_EQ(Time::timeScale(), 0.7f) << c.name;
        c.act();
        EXPECT_EQ(Count(), 0u) << c.name;
        EXPECT_EQ(Time::timeScale(), c.scale) << c.name;
        Frames(1);
        EXPECT_EQ(Count(), 0u) << c.name;
        EXPECT_EQ(Time::timeScale(), 1) << c.name;
    }
}

// A request with a return curve, ended last, is followed by an endless return
// request to normal along that curve, which the per-frame step removes when the
// curve has run.
TEST_F(TimeScaleManagerTest, TheLastRequestReturnsToNormalAlongItsResetCurve) {
    Raise({.TimeScale = 0.5f,
           .Duration = 0.5f,
           .TimeScaleLerp = true,
           .LerpSpeed = 3,
           .TimeScaleLerpMode = Modes::Duration,
           .TimeScaleLerpCurve = [](float) { return 1.0f; },
           .TimeScaleLerpDuration = 0.25f,
           .TimeScaleLerpOnReset = true,
           .TimeScaleLerpCurveOnReset = [](float t) { return t * t; },
           .TimeScaleLerpDurationOnReset = 0.5f});
    struct Frame {
        float scale;
        size_t requests;
        bool returning;
    };
    const Frame frames[] = {
        {0.5f, 1, false},
        {0.5f, 1, false},
        {0.5f, 1, false},
        {0.5f, 1, true},           // ended: the return starts at elapsed 0
        {0.53125f, 1, true},       // 0.5 + 0.5 × 0.25²
        {0.6484375f, 1, true},     // + 0.46875 × 0.5²
        {0.84619140625f, 1, true}, // + 0.3515625 × 0.75²
        {1, 1, true},
        {1, 0, false},  // past its length: removed
        {1, 0, false},
    };
    for (size_t i = 0; i < std::size(frames); ++i) {
        Frames(1);
        EXPECT_EQ(Time::timeScale(), frames[i].scale) << "frame " << i + 1;
        EXPECT_EQ(Count(), frames[i].requests) << "frame " << i + 1;
        EXPECT_EQ(m->LerpingBackToNormal(), frames[i].returning) << "frame " << i + 1;
        if (i == 3) {
            const TimeScaleProperties& back = m->Requests().back();
            EXPECT_EQ(back.ToString(), "REQUESTED ts=1 time=0.375 lerp=True speed=3 keep=True");
            EXPECT_EQ(back.TimeScaleLerpMode, Modes::Duration);
            EXPECT_EQ(back.TimeScaleLerpDuration, 0.5f);
            EXPECT_FALSE(back.TimeScaleLerpOnReset);
            EXPECT_EQ(back.TimeScaleLerpDurationOnReset, 0.2f);
        }
    }

    // Not listening, the manager cannot push its return: normal comes at once.
    Restart();
    m->StopListening();
    m->SetTimeScale(TimeScaleProperties{.TimeScale = 0.5f,
                                        .Duration = 0.5f,
                                        .TimeScaleLerp = true,
                                        .TimeScaleLerpMode = Modes::Duration,
                                        .TimeScaleLerpDuration = 0.25f,
                                        .TimeScaleLerpOnReset = true,
                                        .TimeScaleLerpDurationOnReset = 0.5f});
    Frames(4);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(Count(), 0u);
    EXPECT_FALSE(m->LerpingBackToNormal());
}

// Unfreeze on an empty stack decides again as for the request removed last.
TEST_F(TimeScaleManagerTest, UnfreezeOnAnEmptyStackRepeatsTheLastReturnDecision) {
    struct Case {
        bool returnCurve;
        size_t requests;  // right after the Unfreeze
        float scale;
    };
    const Case cases[] = {{false, 0, 0.8f}, {true, 1, 1}};
    for (const Case& c : cases) {
        Restart();
        Raise({.TimeScale = 0.5f,
               .Duration = 0.25f,
               .TimeScaleLerp = true,
               .TimeScaleLerpMode = Modes::Duration,
               .TimeScaleLerpDuration = 0.25f,
               .TimeScaleLerpOnReset = c.returnCurve,
               .TimeScaleLerpDurationOnReset = 0.25f});
        Frames(8);
        ASSERT_EQ(Count(), 0u) << c.returnCurve;
        ASSERT_EQ(Time::timeScale(), 1) << c.returnCurve;
        // A new normal shows which way the decision went: ResetTimeScale applies it
        // at once, a return request heads for it from the next frame on.
        m->NormalTimeScale = 0.8f;
        m->Unfreeze();
        EXPECT_EQ(Count(), c.requests) << c.returnCurve;
        EXPECT_EQ(m->LerpingBackToNormal(), c.returnCurve) << c.returnCurve;
        EXPECT_EQ(Time::timeScale(), c.scale) << c.returnCurve;
        if (c.returnCurve) {
            EXPECT_EQ(m->Requests().back().TimeScale, 0.8f);
        }
    }
}

// Once the stack is empty the last counted request's interpolation still governs
// the move toward normal.
TEST_F(TimeScaleManagerTest, TheLastCountedRequestsInterpolationGovernsTheWayBack) {
    struct Case {
        bool lerp;
        float scale;
    };
    // Speed 2: 0.5 + (1 − 0.5) × 0.25. Without interpolation the normal scale was
    // applied last already, so nothing is written.
    const Case cases[] = {{true, 0.625f}, {false, 0.5f}};
    for (const Case& c : cases) {
        Restart();
        Raise({.TimeScale = 0.5f, .Duration = 0.25f, .TimeScaleLerp = c.lerp, .LerpSpeed = 2});
        Frames(2);
        ASSERT_EQ(Count(), 0u);
        ASSERT_EQ(Time::timeScale(), 1);
        Time::setTimeScale(0.5f);  // other code
        Frames(1);
        EXPECT_EQ(Time::timeScale(), c.scale) << c.lerp;
    }
}

TEST_F(TimeScaleManagerTest, AListenersExceptionLeavesThePerFrameStep) {
    MMTimeScaleEvent::Register(MMTimeScaleEvent::Listener(
        [](MMTimeScaleMethods, float, float, bool, float, bool, MMTimeScaleLerpModes, const TimeScaleCurve&, float, bool,
           const TimeScaleCurve&, float) { throw std::runtime_error("listener"); }));
    m->SetTimeScale(TimeScaleProperties{.TimeScale = 0.5f,
                                        .Duration = 0.125f,
                                        .TimeScaleLerp = true,
                                        .TimeScaleLerpMode = Modes::Duration,
                                        .TimeScaleLerpOnReset = true});
    Engine::EngineLoop::Step(kDt);
    EXPECT_THROW(m->Tick(), std::runtime_error);
    // The manager, registered first, got its return request before the throw.
    EXPECT_TRUE(m->LerpingBackToNormal());
    EXPECT_EQ(Count(), 1u);
}

TEST_F(TimeScaleManagerTest, InitializeStaticsForgetsTheManager) {
    m->NormalTimeScale = 0.7f;
    m->SetTimeScaleTo(0.5f);
    TimeScaleManager::InitializeStatics();
    EXPECT_EQ(MMTimeScaleEvent::ListenerCount(), 0u);
    EXPECT_EQ(MMFreezeFrameEvent::ListenerCount(), 0u);
    TimeScaleManager* fresh = TimeScaleManager::I();
    EXPECT_EQ(fresh->NormalTimeScale, 1);
    EXPECT_TRUE(fresh->Requests().empty());
    EXPECT_EQ(fresh->TimeScaleLastTime(), -std::numeric_limits<float>::infinity());
    m = fresh;
}

}  // namespace
}  // namespace TimeScaleManagerTests
