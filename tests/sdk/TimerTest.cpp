// The analytics step timer: 30-second steps of unscaled frame time, the pending
// step handed over on pause and stop, long frames counted nowhere.
#include "sdk/Timer.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/log/CLog.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "tests/support/TestSupport.h"

namespace {

using GameFramework::Timer;
using Steps = std::vector<std::pair<int, int>>;

constexpr const char* kZeroStep = "上报：计时器步长为0，不触发回调";

class TimerTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (!GameFramework::CLog::IsShowLog()) GameFramework::CLog::SetIsShowLog(true);
    }
    // The callback only stores a reference to the fixture, so it may be set up before the steps
    // list declared below it; the list exists by the time a test drives the timer.
    Timer timer{[this](int step, int total) { steps.emplace_back(step, total); }};
    Steps steps;
    Engine::LogCapture log;

    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) timer.Update(dt);
    }
};

TEST_F(TimerTest, RegularStepsOfHalfSecondFrames) {
    timer.Start();
    // 59 frames of 0.5 s make 29.5 s, just under a step; the 60th reaches 30. The second number of
    // each pair is the running total, so the next step reports 30 and 60.
    Frames(59, 0.5f);
    EXPECT_TRUE(steps.empty());
    Frames(1, 0.5f);
    EXPECT_EQ(steps, (Steps{{30, 30}}));
    Frames(60, 0.5f);
    EXPECT_EQ(steps, (Steps{{30, 30}, {30, 60}}));
    EXPECT_EQ(timer.TotalTime(), 60);
    EXPECT_EQ(timer.StepTime(), 0);
}

TEST_F(TimerTest, SixtiethSecondFramesReportThirtyAndKeepTheExcessInTheTotalOnly) {
    timer.Start();
    int frames = 0;
    // The frame limit ends the loop if no step ever arrives.
    while (steps.empty() && frames < 2000) {
        timer.Update(1.0f / 60.0f);
        ++frames;
    }
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].first, 30);
    // 30 s at 60 frames a second is 1800 frames; the tolerance of 2 absorbs the rounding of the
    // summed floats.
    EXPECT_NEAR(frames, 1800, 2);
    EXPECT_EQ(timer.StepTime(), 0);
}

TEST_F(TimerTest, FramesLongerThanOneSecondCountNowhere) {
    struct Case {
        float dt;
        int total;
    };
    // The limit is inclusive: a frame of exactly 1 s counts, one of 1.01 s is dropped whole and
    // not cut down to 1. Start at the top of each pass clears the case before.
    for (const Case c : {Case{1.5f, 0}, Case{1.0f, 1}, Case{1.01f, 0}}) {
        timer.Start();
        timer.Update(c.dt);
        EXPECT_EQ(timer.TotalTime(), c.total) << c.dt;
        EXPECT_EQ(timer.StepTime(), c.total) << c.dt;
    }
}

TEST_F(TimerTest, UpdateReadsTheEnginesUnscaledFrameTime) {
    timer.Start();
    Engine::Time::setTimeScale(0.0f);
    // The engine step sets the frame time that Update then reads, so the order matters. Two frames
    // of 0.75 s make 1.5 s, read as 1 whole second.
    Engine::EngineLoop::Step(0.75f);
    timer.Update();
    Engine::EngineLoop::Step(0.75f);
    timer.Update();
    EXPECT_EQ(timer.TotalTime(), 1);
    Engine::EngineLoop::Step(2.0f);  // back from the background
    timer.Update();
    EXPECT_EQ(timer.TotalTime(), 1);
}

TEST_F(TimerTest, PauseHandsOverTheWholeSecondsOfThePendingStep) {
    timer.Start();
    Frames(60, 0.5f);  // one regular step
    Frames(107, 0.1f);  // 10.7 s
    timer.Pause();
    ASSERT_EQ(steps.size(), 2u);
    // The pending 10.7 s are handed over as 10, and the total becomes 30 + 10 = 40; the remaining
    // 0.7 s are lost.
    EXPECT_EQ(steps[1], std::make_pair(10, 40));
    // Paused: frames count nowhere; the fraction is in no step.
    Frames(10, 0.5f);
    EXPECT_EQ(timer.TotalTime(), 40);
    timer.Continue();
    Frames(4, 0.5f);
    timer.Stop();
    ASSERT_EQ(steps.size(), 3u);
    // Four frames of 0.5 s give 2, so nothing of the dropped 0.7 s or of the paused frames comes
    // back.
    EXPECT_EQ(steps[2].first, 2);
    EXPECT_EQ(timer.TotalTime(), 0);
    EXPECT_FALSE(timer.IsStart());
}

TEST_F(TimerTest, AStepUnderOneSecondOnlyWarns) {
    timer.Start();
    // 0.4 s holds no whole second, so the step is 0 and the callback is left out.
    Frames(4, 0.1f);
    timer.Stop();
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(timer.TotalTime(), 0);
    EXPECT_EQ(log.Count(kZeroStep), 1u);
    // A second pause in a row: a step of 0, the warning only.
    timer.Start();
    Frames(4, 0.5f);
    timer.Pause();
    timer.Pause();
    EXPECT_EQ(steps, (Steps{{2, 2}}));
    // One warning comes from the stop above and one from the second pause; the first pause had 2 s
    // to hand over.
    EXPECT_EQ(log.Count(kZeroStep), 2u);
}

TEST_F(TimerTest, StoppedTimerIgnoresPauseContinueAndStop) {
    // Continue does not start a timer that was never started, so the frames after it are ignored.
    timer.Continue();
    Frames(10, 0.5f);
    EXPECT_EQ(timer.TotalTime(), 0);
    EXPECT_FALSE(timer.IsStart());
    timer.Pause();
    timer.Stop();
    EXPECT_FALSE(timer.IsPause());
    EXPECT_TRUE(steps.empty());
    // Not even the zero-step warning appears, so Pause and Stop leave before the handover.
    EXPECT_EQ(log.Count(kZeroStep), 0u);
}

TEST_F(TimerTest, StartOnARunningTimerDropsThePendingStep) {
    timer.Start();
    // These 10 s are discarded unreported, where Pause or Stop would have handed them over. The
    // next step then needs a full 30 s again.
    Frames(20, 0.5f);
    timer.Start();
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(timer.TotalTime(), 0);
    Frames(60, 0.5f);
    EXPECT_EQ(steps, (Steps{{30, 30}}));
}

TEST_F(TimerTest, ResetZeroesBothTimesAndKeepsTheFlags) {
    timer.Start();
    Frames(30, 0.5f);
    timer.Pause();
    timer.Reset();
    EXPECT_EQ(timer.TotalTime(), 0);
    EXPECT_TRUE(timer.IsPause());
    EXPECT_TRUE(timer.IsStart());
}

TEST_F(TimerTest, NoActionIsNoFault) {
    Timer silent;
    silent.Start();
    // 35 s pass one regular step and leave 5 s for Stop, so both places that report a step meet
    // the missing callback.
    for (int i = 0; i < 70; ++i) silent.Update(0.5f);
    silent.Stop();
    EXPECT_EQ(silent.TotalTime(), 0);
}

}  // namespace
