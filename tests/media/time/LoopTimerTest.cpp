// The time module's loop timers, frame by frame (frames of 0.5 s unless said
// otherwise), and the pause and focus messages.
#include "media/time/LoopTimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "media/time/TimeModule.h"
#include "platform/Log.h"
#include "tests/media/time/TimeModuleFixture.h"

namespace LoopTimerTests {
namespace {

using GameFramework::ObjectArray;
using GameFramework::TimeModule;
using TimeModuleTests::TimeModuleTest;

// Exercises the loop timers, which are added in whole-second or float form and call back once per
// step. A new timer is pending until the next update takes it in, and until then pause and value
// calls do not find it. Time comes from Frame and Frames, or from direct calls of Update where a
// test wants full control over the deltas. Pausing the game and losing focus arrive as messages
// through SendPause and SendFocus. The expected values rest on two counts that a timer keeps: the
// time since its last step and its total.
class LoopTimerTest : public TimeModuleTest {};

TEST_F(LoopTimerTest, ThirtySecondTimerReportsItsTimeWhenTheGamePauses) {
    std::vector<int> steps;
    const int id = module->AddLoopTimer(30, true, [&](int seconds) { steps.push_back(seconds); }, true, false);
    // 59 frames are 29.5 s, half a second short of the step.
    Frames(59, 0.5f);
    EXPECT_TRUE(steps.empty());
    Frame(0.5f);  // 30 s of unscaled frames
    EXPECT_EQ(steps, std::vector<int>{30});
    Frames(25, 0.5f);
    Frame(0.2f);  // 12.7 s more
    SendPause(true);
    // 25 * 0.5 + 0.2 = 12.7 s have passed since the step, and the whole-second form reports them
    // cut down to 12.
    EXPECT_EQ(steps, (std::vector<int>{30, 12}));
    SendPause(false);  // nothing
    EXPECT_EQ(steps.size(), 2u);
    // The next 30 s count from the report; the report did not pause the timer.
    Frames(59, 0.5f);
    EXPECT_EQ(steps.size(), 2u);
    Frame(0.5f);
    EXPECT_EQ(steps, (std::vector<int>{30, 12, 30}));
    // The total is not touched by the report: 30 + 12.7 + 30 = 72.7, read as 72. The 0.7 s missing
    // from the reported value are still in it.
    EXPECT_EQ(module->GetLoopTimerValue(id), 72);  // 72.7 s in all
}

TEST_F(LoopTimerTest, PauseReportsFollowEachTimersKind) {
    std::vector<std::string> seen;
    // This form has no flag for pause reports and stays silent, like the last timer, whose flag is
    // false.
    module->AddLoopTimer(10, [&](int s) { seen.push_back("plain " + std::to_string(s)); }, true, false);
    module->AddLoopTimer(10, true, [&](int s) { seen.push_back("int " + std::to_string(s)); }, true, false);
    module->AddLoopTimer(10.0f, true, false, true, [&](float s) { seen.push_back("float " + std::to_string(s)); });
    module->AddLoopTimer(10.0f, false, false, true, [&](float s) { seen.push_back("silent " + std::to_string(s)); });
    Frames(5, 0.5f);
    // Not a bool, or no arguments: nothing.
    ObjectArray notABool{1, 2};
    GameFramework::MsgDispatcher::SendMessage("GF_NewGamePause", &notABool);
    GameFramework::MsgDispatcher::SendMessage("GF_NewGamePause");
    EXPECT_TRUE(seen.empty());
    SendPause(true);
    // The order in which the two kinds of timers report is not part of the check, so the entries
    // are sorted first.
    std::sort(seen.begin(), seen.end());
    // After 2.5 s the float form passes on the exact value, and the int form cuts it to 2.
    EXPECT_EQ(seen, (std::vector<std::string>{"float 2.500000", "int 2"}));
}

TEST_F(LoopTimerTest, LongUnscaledFramesAddNothingUnlessTimeScaled) {
    // Raises the engine's limit on a frame above 1.5 s, so the long frames reach the timers at
    // full length.
    Engine::Time::setMaximumDeltaTime(2);
    Engine::Time::setTimeScale(0.5f);
    struct Case {
        bool useTimeScale;
        int total;  // after four 1.5 s frames
    };
    // At half speed four frames add 4 * 1.5 * 0.5 = 3 s. The unscaled timers skip each 1.5 s frame
    // entirely instead of counting a shortened one.
    for (const Case c : {Case{false, 0}, Case{true, 3}}) {
        SCOPED_TRACE(c.useTimeScale);
        int steps = 0;
        const int loop = module->AddLoopTimer(100, [&](int) { ++steps; }, true, c.useTimeScale);
        float lastProgress = 0;
        const int frameTimer =
            module->AddVantorTimer(100, c.useTimeScale, nullptr, [&](float elapsed) { lastProgress = elapsed; });
        Frames(4, 1.5f);
        EXPECT_EQ(module->GetLoopTimerValue(loop), c.total);
        EXPECT_FLOAT_EQ(lastProgress, static_cast<float>(c.total));
        // A frame of one second still counts.
        Frame(1.0f);
        // The scaled timer gains 0.5 s and stands at 3.5, which still reads as 3. The unscaled one
        // accepts a frame of exactly 1 s.
        EXPECT_EQ(module->GetLoopTimerValue(loop), c.total + (c.useTimeScale ? 0 : 1));
        module->RemoveLoopTimer(loop);
        module->RemoveVantorTimer(frameTimer);
        EXPECT_EQ(steps, 0);
    }
}

TEST_F(LoopTimerTest, AtMostOneStepAFrameAndTheExcessIsDropped) {
    std::vector<int> steps;
    const int id = module->AddLoopTimer(1, [&](int s) { steps.push_back(s); }, true, true);
    // 2.5 s cover the step of 1 s twice, but one update makes one step.
    module->Update(2.5f, 2.5f);  // scaled: the whole frame counts
    EXPECT_EQ(steps, std::vector<int>{1});
    module->Update(0.5f, 0.5f);
    EXPECT_EQ(steps.size(), 1u);
    // The 1.5 s left over were dropped, so a full second had to pass again: half in the previous
    // update and half in this one.
    module->Update(0.5f, 0.5f);
    EXPECT_EQ(steps.size(), 2u);
    // The dropped excess is lost for the steps but not for the total: 2.5 + 0.5 + 0.5 = 3.5, read
    // as 3.
    EXPECT_EQ(module->GetLoopTimerValue(id), 3);

    // Float steps alike, each step reporting the step.
    std::vector<float> floatSteps;
    module->AddLoopTimer(0.75f, false, false, true, [&](float s) { floatSteps.push_back(s); });
    // Steps come in the second and fourth update, when 1.0 s have gathered. The callback receives
    // the step of 0.75 and not the gathered time.
    for (int i = 0; i < 4; ++i) module->Update(0.5f, 0.5f);
    EXPECT_EQ(floatSteps, (std::vector<float>{0.75f, 0.75f}));
}

TEST_F(LoopTimerTest, NoFocusStopsBothFamiliesButNotTheClock) {
    int loopSteps = 0, frameSteps = 0;
    std::vector<int> completed;
    const int loop = module->AddLoopTimer(1, [&](int) { ++loopSteps; }, true, false);
    module->AddVantorEverySecondTimer(false, [&] { ++frameSteps; });
    // A countdown goes by the clock and not by added frame times, which makes it the contrast to
    // the two timers above.
    const int countDown = module->SetCountDown(2, [&](int id) { completed.push_back(id); });
    Frame(0.5f);
    SendFocus(false);
    EXPECT_FALSE(TimeModule::IsTimeRunning);
    // 4 s without focus are more than the countdown's 2 s, so it completes meanwhile and passes
    // its own id.
    Frames(8, 0.5f);
    EXPECT_EQ(loopSteps, 0);
    EXPECT_EQ(frameSteps, 0);
    EXPECT_EQ(module->GetLoopTimerValue(loop), 0);
    EXPECT_EQ(completed, std::vector<int>{countDown});
    SendFocus(true);
    Frames(2, 0.5f);
    // The 0.5 s from before the loss of focus were kept. The first frame after it completes the
    // second, and the next one leaves the timer at 0.5 again.
    EXPECT_EQ(loopSteps, 1);
    EXPECT_EQ(frameSteps, 1);
}

TEST_F(LoopTimerTest, TimersStartAtTheNextUpdate) {
    Engine::LogCapture log;
    int steps = 0;
    const int id = module->AddLoopTimer(1, [&](int) { ++steps; }, true, false);
    // Not active before the next update.
    module->PauseLoopTimer(id);
    EXPECT_EQ(module->GetLoopTimerValue(id), 0);
    EXPECT_EQ(Warnings(log), (std::vector<std::string>{"PauseLoopTimer，未找到对应ID[1]的数据类",
                                                       "GetLoopTimerValue，未找到对应ID[1]的数据类"}));
    Frames(2, 0.5f);
    EXPECT_EQ(steps, 1);  // it runs

    // Added paused: stands until played.
    int pausedSteps = 0;
    // The first of the two trailing flags is false, which adds the timer in the paused state.
    const int paused = module->AddLoopTimer(1, true, [&](int) { ++pausedSteps; }, false, false);
    Frames(4, 0.5f);
    EXPECT_EQ(pausedSteps, 0);
    EXPECT_EQ(module->GetLoopTimerValue(paused), 0);
    module->PlayLoopTimer(paused);
    // The 2 s spent paused did not count, so the step needs a whole second after Play.
    Frames(2, 0.5f);
    EXPECT_EQ(pausedSteps, 1);
}

TEST_F(LoopTimerTest, PauseResetAndValueActOnActiveTimersAtOnce) {
    std::vector<int> steps;
    const int id = module->AddLoopTimer(2, [&](int s) { steps.push_back(s); }, true, false);
    Frames(3, 0.5f);  // 1.5 s
    std::vector<int> reported;
    module->PauseLoopTimer(id, [&](int elapsed) { reported.push_back(elapsed); });
    // The callback gets the time since the last step at once, 1.5 s cut down to 1.
    EXPECT_EQ(reported, std::vector<int>{1});
    Frames(4, 0.5f);
    EXPECT_EQ(module->GetLoopTimerValue(id), 1);
    module->PlayLoopTimer(id);
    // The pause kept the 1.5 s, so a single frame completes the step of 2 s.
    Frame(0.5f);  // 2 s elapsed: a step
    EXPECT_EQ(steps, std::vector<int>{2});
    Frames(3, 0.5f);  // 1.5 s since the step
    // With false the time since the step returns to zero and the total stays at 3.5 s. Without the
    // reset the next frame would already have made the step.
    module->ResetLoopTimer(id, false);  // elapsed only
    EXPECT_EQ(module->GetLoopTimerValue(id), 3);  // 3.5 s in all
    Frames(3, 0.5f);
    EXPECT_EQ(steps.size(), 1u);
    Frame(0.5f);
    EXPECT_EQ(steps.size(), 2u);
    // With true the total is cleared as well.
    module->ResetLoopTimer(id, true);
    EXPECT_EQ(module->GetLoopTimerValue(id), 0);
}

TEST_F(LoopTimerTest, UnknownIdsAreWarnedAbout) {
    Engine::LogCapture log;
    struct Case {
        std::function<void(TimeModule&)> call;
        const char* warning;
    };
    const Case cases[] = {
        {[](TimeModule& m) { m.PauseLoopTimer(99, [](int) { ADD_FAILURE(); }); }, "PauseLoopTimer，未找到对应ID[99]的数据类"},
        {[](TimeModule& m) { m.PlayLoopTimer(98); }, "PlayLoopTimer错误，未找到对应ID[98]的数据类"},
        {[](TimeModule& m) { m.ResetLoopTimer(97, true); }, "ResetLoopTimer，未找到对应ID[97]的数据类"},
        {[](TimeModule& m) { EXPECT_EQ(m.GetLoopTimerValue(-1), 0); }, "GetLoopTimerValue，未找到对应ID[-1]的数据类"},
        // Warned about when the removal is applied.
        {[](TimeModule& m) {
             m.RemoveLoopTimer(96, [](int) { ADD_FAILURE(); });
             // A removal is carried out by the next update, so one has to follow the call before
             // the warning can appear.
             Engine::EngineLoop::Step(0.5f);
             m.Update(0.5f, 0.5f);
         },
         "RemoveLoopTimer，未找到对应ID[96]的数据类"},
    };
    for (const Case& c : cases) {
        // Clearing first lets the comparison below demand exactly one warning from each call.
        log.Clear();
        c.call(*module);
        EXPECT_EQ(Warnings(log), std::vector<std::string>{c.warning});
    }
    // Written while the log switch is on only.
    GameFramework::CLog::SetIsShowLog(false);
    log.Clear();
    module->PlayLoopTimer(5);
    // The switch is static, so it is turned on again right after the one call that has to stay
    // silent.
    GameFramework::CLog::SetIsShowLog(true);
    EXPECT_TRUE(Warnings(log).empty());
}

TEST_F(LoopTimerTest, RemovalStopsActiveTimersAndCancelsPendingOnes) {
    Engine::LogCapture log;
    int activeSteps = 0, pendingSteps = 0;
    const int active = module->AddLoopTimer(1, [&](int) { ++activeSteps; }, true, false);
    Frames(3, 0.5f);  // 1.5 s: one step, 0.5 s elapsed
    ASSERT_EQ(activeSteps, 1);
    std::vector<int> reported;
    module->RemoveLoopTimer(active, [&](int elapsed) { reported.push_back(elapsed); });
    // The report covers the time since the last step, 0.5 s cut to 0. The value read below is the
    // total of 1.5 s, cut to 1.
    EXPECT_EQ(reported, std::vector<int>{0});  // reported at once
    EXPECT_EQ(module->GetLoopTimerValue(active), 1);  // still active until the update
    Frames(4, 0.5f);
    EXPECT_EQ(activeSteps, 1);
    EXPECT_EQ(module->ActiveLoopTimerCount(), 0u);

    // Pending: dropped at once, without a callback or a warning, and never started.
    const int pending = module->AddLoopTimer(0, [&](int) { ++pendingSteps; }, true, false);
    module->RemoveLoopTimer(pending, [&](int elapsed) { reported.push_back(elapsed); });
    Frames(4, 0.5f);
    EXPECT_EQ(pendingSteps, 0);
    // The single entry is the one from the active timer. Removing a pending timer does not use its
    // callback.
    EXPECT_EQ(reported.size(), 1u);
    EXPECT_EQ(module->ActiveLoopTimerCount(), 0u);
    EXPECT_TRUE(Warnings(log).empty());
}

TEST_F(LoopTimerTest, EachAdditionLogsTheActiveCount) {
    Engine::LogCapture log;
    // The count is logged as it stands before the new timer joins, and pending timers are not in
    // it. Both additions here therefore log 0, and the third logs 2 because a frame has made them
    // active.
    module->AddLoopTimer(1, nullptr, true, false);
    module->AddLoopTimer(1, true, nullptr, true, false);
    Frame();
    module->AddLoopTimer(1.0f, true, true, true, nullptr);
    std::vector<std::string> lines;
    // The message may be preceded by other text in its line, so each match is cut off at the start
    // of the wording.
    for (const std::string& line : log.Lines(Engine::LogType::Log))
        if (line.find("当前循环计时器个数：") != std::string::npos) lines.push_back(line.substr(line.find("当前循环计时器个数：")));
    EXPECT_EQ(lines, (std::vector<std::string>{"当前循环计时器个数：0", "当前循环计时器个数：0", "当前循环计时器个数：2"}));
}

TEST_F(LoopTimerTest, NullCallbacksRunSilently) {
    const int id = module->AddLoopTimer(1, nullptr, true, false);
    module->AddLoopTimer(1.0f, true, false, true, nullptr);
    Frames(5, 0.5f);
    // The float timer reports on pause, so this message goes through its null callback as well.
    SendPause(true);
    // Counting does not depend on a callback: 5 * 0.5 = 2.5 s, read as 2.
    EXPECT_EQ(module->GetLoopTimerValue(id), 2);
    module->PauseLoopTimer(id, nullptr);
    module->RemoveLoopTimer(id, nullptr);
    Frame(0.5f);
    // The removal has been applied by the update, and the float timer is the one left.
    EXPECT_EQ(module->ActiveLoopTimerCount(), 1u);
}

TEST_F(LoopTimerTest, ShutdownKeepsPendingTimersAndDropsActiveOnes) {
    int steps = 0, pendingSteps = 0;
    // A step of 0 is due in every update, so a single frame is enough to see whether a timer is
    // running.
    module->AddLoopTimer(0, [&](int) { ++steps; }, true, false);
    Frame();
    ASSERT_EQ(steps, 1);
    // Added without an update before Shutdown, so it is pending at that moment while the first
    // timer is active.
    module->AddLoopTimer(0, [&](int) { ++pendingSteps; }, true, false);
    module->Shutdown();
    module->Init({});
    Frame();
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(pendingSteps, 1);
    // The pending timer alone was taken in by the first update after Init.
    EXPECT_EQ(module->ActiveLoopTimerCount(), 1u);
}

}  // namespace
}  // namespace LoopTimerTests
