// The time module's frame timers, frame by frame: they advance by the engine's
// frame times (Engine::Time::deltaTime and unscaledDeltaTime).
#include "media/time/FrameTimer.h"

#include <gtest/gtest.h>

#include <vector>

#include "media/time/TimeModule.h"
#include "tests/media/time/TimeModuleFixture.h"

namespace FrameTimerTests {
namespace {

using GameFramework::ObjectArray;
using GameFramework::TimeModule;
using TimeModuleTests::TimeModuleTest;

// Steps the time module with fixed frame lengths and checks in which frame each timer action runs.
// Run raises the frame number before it advances the module, so an action records the number of
// the frame it ran in. Add connects the three actions of one timer to a Seen record, which the
// tests compare with frame numbers worked out by hand.
class FrameTimerTest : public TimeModuleTest {
protected:
    // What the actions of one AddVantorTimer saw, by frame.
    struct Seen {
        // These two hold frame numbers, while progress holds elapsed seconds.
        std::vector<int> completions, everySecond;
        std::vector<float> progress;
    };
    int frame = 0;
    void Run(int frames, float seconds) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            Frame(seconds);
        }
    }
    // The actions keep a reference to seen, so it has to outlive the timer. The callers run the
    // timer to its completion or remove it before their record goes out of scope.
    int Add(Seen& seen, float duration, bool useTimeScale, bool withEverySecond) {
        return module->AddVantorTimer(
            duration, useTimeScale, [&] { seen.completions.push_back(frame); },
            [&](float elapsed) { seen.progress.push_back(elapsed); },
            withEverySecond ? TimeModule::FrameAction([&] { seen.everySecond.push_back(frame); }) : nullptr);
    }
};

TEST_F(FrameTimerTest, OneShotTimerWithEverySecondActionEndsTogether) {
    struct Case {
        bool useTimeScale;
        float timeScale;
        std::vector<int> everySecond;
        int completion;
    };
    // 3 s in frames of 0.25 s take 12 frames, with a second every 4. At half speed a scaled frame
    // adds 0.125 s, so a second takes 8 frames and the whole 24. The last second and the
    // completion fall into the same frame.
    const Case cases[] = {
        {false, 0.5f, {4, 8, 12}, 12},  // unscaled: the time scale does not matter
        {true, 1.0f, {4, 8, 12}, 12},
        {true, 0.5f, {8, 16, 24}, 24},
    };
    for (const Case& c : cases) {
        // Gives each row its own number in a failure message: 0.5, 11 and 10.5.
        SCOPED_TRACE(c.useTimeScale * 10 + c.timeScale);
        Engine::Time::setTimeScale(c.timeScale);
        frame = 0;
        Seen seen;
        Add(seen, 3, c.useTimeScale, true);
        // 40 frames go well past the longest case of 24, so an action that ran after completion
        // would be recorded.
        Run(40, 0.25f);
        EXPECT_EQ(seen.everySecond, c.everySecond);
        EXPECT_EQ(seen.completions, std::vector<int>{c.completion});
        // Progress at every advance up to the completion, then nothing.
        ASSERT_EQ(seen.progress.size(), static_cast<size_t>(c.completion));
        EXPECT_FLOAT_EQ(seen.progress.front(), c.useTimeScale ? 0.25f * c.timeScale : 0.25f);
        EXPECT_FLOAT_EQ(seen.progress.back(), 3.0f);
    }
}

TEST_F(FrameTimerTest, RepeatingTimersCarryTheExcessIntoTheirNextPeriod) {
    std::vector<int> seconds, minutes;
    module->AddVantorEverySecondTimer(false, [&] { seconds.push_back(frame); });
    // With 0.2 s carried over, two more frames make 0.2 + 0.8 = 1 s and the second call comes in
    // frame 5. Starting from zero it would come in frame 6.
    Run(5, 0.4f);
    // 1.2 s in the third frame; the 0.2 s over count toward the next second.
    EXPECT_EQ(seconds, (std::vector<int>{3, 5}));

    frame = 0;
    module->AddVantorEveryMinuteTimer(false, [&] { minutes.push_back(frame); });
    // One minute is 60 / 0.5 = 120 frames. 250 frames hold two periods and stop short of the third
    // at 360.
    Run(250, 0.5f);
    EXPECT_EQ(minutes, (std::vector<int>{120, 240}));
}

TEST_F(FrameTimerTest, RemovalTakesTheMainTimerAndItsCompanion) {
    struct Case {
        const char* when;
        int framesBefore;
        size_t progressCalls;
    };
    for (const Case c : {Case{"pending", 0, 0}, Case{"active", 1, 1}, Case{"after its first second", 5, 5}}) {
        SCOPED_TRACE(c.when);
        frame = 0;
        Seen seen;
        const int id = Add(seen, 2, false, true);
        Run(c.framesBefore, 0.25f);
        // The caller has the id of the main timer alone, so removing it must also stop the
        // companion that counts the seconds.
        module->RemoveVantorTimer(id);
        module->RemoveVantorTimer(id);  // once is enough
        // 20 frames are 5 s, far beyond the duration of 2 s, so a surviving timer would show up.
        Run(20, 0.25f);
        EXPECT_EQ(seen.progress.size(), c.progressCalls);
        EXPECT_TRUE(seen.completions.empty());
        // The first second is full in frame 4, so the case with 5 frames before the removal has
        // one entry and the others have none.
        EXPECT_EQ(seen.everySecond.size(), c.framesBefore >= 4 ? 1u : 0u);
    }
    module->RemoveVantorTimer(12345);  // unknown: nothing
    Run(1, 0.25f);
}

TEST_F(FrameTimerTest, NullActionsAreAccepted) {
    const int id = module->AddVantorTimer(0.5f, false, nullptr, nullptr, nullptr);
    module->AddVantorEverySecondTimer(true, nullptr);
    module->AddVantorEveryMinuteTimer(false, nullptr);
    // 2 s end the one-shot timer and make the second timer due, so their null actions are really
    // passed over.
    Run(8, 0.25f);
    EXPECT_GT(id, 0);
}

TEST_F(FrameTimerTest, ShutdownKeepsPendingTimersAndDropsActiveOnes) {
    std::vector<int> active, pending;
    module->AddVantorEverySecondTimer(false, [&] { active.push_back(frame); });
    Run(4, 0.25f);
    ASSERT_EQ(active, std::vector<int>{4});
    // No update follows before Shutdown, so this timer is still pending, whereas the first one has
    // been running for 4 frames.
    module->AddVantorEverySecondTimer(false, [&] { pending.push_back(frame); });
    module->Shutdown();
    module->Init({});
    Run(4, 0.25f);
    EXPECT_EQ(active, std::vector<int>{4});
    // The pending timer starts with the first update after Init and is due 4 frames later, in
    // frame 8. The old one would have fired in that frame too had it survived.
    EXPECT_EQ(pending, std::vector<int>{8});
}

}  // namespace
}  // namespace FrameTimerTests
