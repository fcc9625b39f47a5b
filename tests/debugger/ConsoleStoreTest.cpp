// The console's log store over a fake game state: the custom-error rule, collapse,
// counters and the view, the memory cap, clear(), the queue's bound, and lines from
// four threads while the main thread drains. Needs only the store and the engine
// log, so it also builds alone under ThreadSanitizer (.ci/run).
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "debugger/console/ConsoleWindowKalm.h"
#include "platform/Log.h"

namespace ConsoleStoreTests {
namespace {

using namespace GameFramework;
using T = ConsoleLogType;

// The lambdas in Env() hold this object's address and read its fields at each call, so a test can
// change the scene, the time or onSample after the store is built and the store sees the change.
// The object must therefore outlive the stores made from it.
struct FakeGame {
    int sceneIndex = 0;
    std::string sceneName = "Main";
    double now = 1.5;
    std::function<void()> onSample;  // runs whenever a line is stored
    ConsoleLogHandler::Environment Env() {
        ConsoleLogHandler::Environment env;
        env.realtime = [this] {
            if (onSample) onSample();
            return now;
        };
        env.activeSceneIndex = [this] { return sceneIndex; };
        env.activeSceneName = [this] { return sceneName; };
        // A fixed heap of 3 MB given in bytes; a line's sample turns it into 3.0.
        env.heapInUseBytes = [] { return int64_t{3} * 1024 * 1024; };
        // With two scenes in the build, indices 0 and 1 belong to it and -1 counts as a scene from
        // outside.
        env.buildSceneCount = 2;
        return env;
    }
};

// Tests either build a local store and feed it through CaptureLogThread(), which leaves the stack
// trace and so the byte costs in their hands, or call Hooked() when the path from the engine log
// or the static window methods are part of the check.
class ConsoleStoreTest : public ::testing::Test {
protected:
    // Lines still reach the hook with this sink off. The setting is static, so TearDown() puts it
    // back for the tests that follow.
    void SetUp() override { Engine::Debug::SetStderrSink(false); }
    void TearDown() override {
        // googletest runs TearDown() before the fixture's members are destroyed, so the hooked
        // store is let go while game, which its callbacks read, still exists.
        ConsoleWindowKalm::ResetForTests();
        Engine::Debug::SetStderrSink(true);
    }
    // A store fed by the engine log through the hook.
    ConsoleLogHandler& Hooked() {
        // The static member takes over the store, so the reference handed back is only borrowed
        // and must not be used after TearDown().
        ConsoleWindowKalm::InitStaticMember(std::make_unique<ConsoleLogHandler>(game.Env()));
        return *ConsoleWindowKalm::logHandler();
    }
    // Copies the texts out, so one comparison covers number, order and content of the lines.
    static std::vector<std::string> Messages(const std::vector<std::shared_ptr<ConsoleLog>>& list) {
        std::vector<std::string> out;
        for (const auto& l : list) out.emplace_back(l->Condition());
        return out;
    }
    FakeGame game;
};

// The rule looks for the first "]", the next "[" after it and the "]" that closes that one.
// "[t]--[ErrorNoVorsk:]" yields "ErrorNoVorsk:", which loses its colon and matches; without the
// colon only "ErrorNoVors" is left. An empty token has no last character to drop and must still
// give false.
TEST(ConsoleCustomError, TheSecondBracketTokenWithoutItsLastCharacterDecides) {
    struct Case {
        const char* message;
        bool custom;
    } cases[] = {
        {"<color=#FF0000>[12:00:01:002-7]--[ErrorNoVorsk:] </color>boom", true},
        {"[12:00:01:002-]--[ErrorNoVorsk:] from a worker", true},
        {"no bracket before]--[ErrorNoVorsk:]", true},        // the first "]" needs no "["
        {"[t]--[ErrorNoVorsk] exactly the name", false},      // compared without its last letter
        {"[ErrorNoVorsk:] a single pair", false},
        {"[t][x] one character", false},
        {"[t][] nothing", false},
        {"[t][ErrorNoVorsk:", false},                         // no closing bracket
        {"[t]ErrorNoVorsk:]", false},                         // no second "["
        {"[t][errornovorsk:] case counts", false},
        {"", false},
        {"plain line", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ConsoleWindowKalm::IsCustomError(c.message), c.custom) << c.message;
}

TEST_F(ConsoleStoreTest, TheHookFilesCustomErrorsWhateverTheEngineTypeAndKeepsTheRest) {
    auto& store = Hooked();
    const std::string custom = "<color=#FF0000>[12:00:01:002-7]--[ErrorNoVorsk:] </color>boom";
    Engine::Debug::Log(custom);
    Engine::Debug::LogError(custom);
    Engine::Debug::LogWarning("[a]--[ErrorNoVorsk] w");
    EXPECT_TRUE(ConsoleWindowKalm::HasLogsError());  // captured, not yet moved
    store.OnUpdate();
    ASSERT_EQ(store.logs.size(), 3u);
    EXPECT_EQ(store.logs[0]->logType, T::CustomError);
    EXPECT_EQ(store.logs[1]->logType, T::CustomError);
    EXPECT_EQ(store.logs[2]->logType, T::Warning);
    EXPECT_EQ(store.numOfLogsCustomError.load(), 2);
    // The two lines came in by Log() and LogError(), yet they form one pair: the collapsed counter
    // rises for the first and not for the repeat.
    EXPECT_EQ(store.numOfCollapsedLogsCustomError.load(), 1);
    EXPECT_EQ(store.numOfLogsError.load(), 0);
    // After a switch is changed, calculateCurrentLog() builds currentLog again from all stored
    // lines; the records and counters stay as they are.
    store.showCustomError = false;
    store.calculateCurrentLog();
    EXPECT_EQ(Messages(store.currentLog), std::vector<std::string>{"[a]--[ErrorNoVorsk] w"});
}

TEST_F(ConsoleStoreTest, OnePairThreeTimesCollapsesAndRefreshesItsFirstRecord) {
    // The changes list holds, in order, a view index and whether the row there is new. With
    // collapse off a repeat gives two entries: (0, false) because the first record's count rose,
    // then (1, true) for the row added. With collapse on only the refresh is left, since the view
    // keeps one row.
    struct Case {
        bool collapse;
        size_t view;
        std::vector<std::pair<int, bool>> changes;
    } cases[] = {
        {true, 1, {{0, true}, {0, false}, {0, false}}},
        {false, 3, {{0, true}, {0, false}, {1, true}, {0, false}, {2, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.collapse ? "collapse on" : "collapse off");
        ConsoleLogHandler store(game.Env());
        // Set before the first OnUpdate(), which fills the view while it stores the lines, so no
        // calculateCurrentLog() is needed.
        store.collapse = c.collapse;
        for (int i = 0; i < 3; ++i) store.CaptureLogThread("same", "at A", T::Log);
        store.OnUpdate();
        EXPECT_EQ(store.logs.size(), 3u);
        ASSERT_EQ(store.collapsedLogs.size(), 1u);
        EXPECT_EQ(store.collapsedLogs[0]->count, 3);
        EXPECT_EQ(store.logs[1]->count, 1);  // only the first record counts up
        EXPECT_EQ(store.numOfLogs.load(), 3);
        EXPECT_EQ(store.numOfCollapsedLogs.load(), 1);
        EXPECT_EQ(store.currentLog.size(), c.view);
        std::vector<std::pair<int, bool>> changes;
        for (const auto& ch : store.changeList) changes.emplace_back(ch.index, ch.isNew);
        EXPECT_EQ(changes, c.changes);
        // The same text interned once: all records share it.
        EXPECT_EQ(store.logs[0]->condition.data(), store.logs[2]->condition.data());

        store.CaptureLogThread("same", "at B", T::Log);  // another stack trace: another pair
        store.OnUpdate();
        EXPECT_EQ(store.collapsedLogs.size(), 2u);
        EXPECT_EQ(store.numOfCollapsedLogs.load(), 2);
        // A new pair refreshes no earlier row, so there is one entry in both modes.
        ASSERT_EQ(store.changeList.size(), 1u);  // the list holds the latest hand-over only
        EXPECT_TRUE(store.changeList[0].isNew);
    }
}

TEST_F(ConsoleStoreTest, AssertAndExceptionAreErrorsForCountersSwitchAndIcon) {
    auto& store = Hooked();
    Engine::Debug::Log("info");
    Engine::Debug::LogWarning("careful");
    EXPECT_FALSE(ConsoleWindowKalm::HasLogsError());
    store.OnUpdate();
    EXPECT_FALSE(ConsoleWindowKalm::HasLogsError());
    Engine::Debug::LogAssert("assert failed");
    // HasLogsError() looks at waiting lines too. An error is counted in numOfWaitAddError when
    // captured and moves to numOfLogsError in OnUpdate(), so the answer does not have to wait for
    // an update.
    EXPECT_TRUE(ConsoleWindowKalm::HasLogsError());
    EXPECT_EQ(store.numOfWaitAddError.load(), 1);
    Engine::Debug::LogException("thrown");
    store.OnUpdate();
    EXPECT_EQ(store.numOfWaitAddError.load(), 0);
    EXPECT_EQ(store.numOfLogsError.load(), 2);
    EXPECT_EQ(store.numOfCollapsedLogsError.load(), 2);
    // The records keep their exact type; it is the counters and the showError switch that put both
    // with the errors.
    EXPECT_EQ(store.logs[2]->logType, T::Assert);
    EXPECT_EQ(store.logs[3]->logType, T::Exception);
    EXPECT_TRUE(ConsoleWindowKalm::HasLogsError());
    store.showError = false;
    store.calculateCurrentLog();
    EXPECT_EQ(Messages(store.currentLog), (std::vector<std::string>{"info", "careful"}));
}

TEST_F(ConsoleStoreTest, TheViewFiltersTheMessageIgnoringCaseAndFindsTheSelectedPair) {
    ConsoleLogHandler store(game.Env());
    store.filterText = "BoOm";
    store.CaptureLogThread("Big BOOM here", "", T::Log);
    // The word stands only in this stack trace, so the line must stay out of the filtered view.
    store.CaptureLogThread("quiet", "boom in the stack only", T::Log);
    store.CaptureLogThread("boom", "s", T::Warning);
    store.CaptureLogThread("boom", "s", T::Warning);
    store.OnUpdate();
    EXPECT_EQ(Messages(store.currentLog), (std::vector<std::string>{"Big BOOM here", "boom", "boom"}));

    store.selectedLog = store.logs[3];  // the repeat: found in the collapsed view by its pair
    store.collapse = true;
    store.calculateCurrentLog();
    // The collapsed view is "Big BOOM here", "boom", which puts the pair at 1. With the filter
    // empty, "quiet" comes between them and the pair moves to 2.
    EXPECT_EQ(store.GetSelectLogIndex(), 1);
    store.filterText = "";
    store.calculateCurrentLog();
    EXPECT_EQ(store.currentLog.size(), 3u);
    EXPECT_EQ(store.GetSelectLogIndex(), 2);
    store.selectedLog = nullptr;
    EXPECT_EQ(store.GetSelectLogIndex(), -1);
}

TEST_F(ConsoleStoreTest, SamplesKeepTheStateWhenTheLineIsStored) {
    ConsoleLogHandler store(game.Env());
    store.fps = 59.87654f;
    store.CaptureLogThread("a", "", T::Log);
    // Changed after the capture but before the update. The sample below shows 255, so the state is
    // read when OnUpdate() stores the line, not when the line is queued.
    game.sceneIndex = -1;  // a bundle's scene
    store.OnUpdate();
    store.CaptureLogThread("b", "", T::Log);
    store.OnUpdate();
    ASSERT_EQ(store.samples.size(), 2u);
    // Three decimals, rounded: 59.87654 becomes 59.877.
    EXPECT_EQ(store.samples[0].fpsText, "59.877");
    EXPECT_FLOAT_EQ(store.samples[0].memory, 3.0f);
    EXPECT_FLOAT_EQ(store.samples[0].time, 1.5f);
    EXPECT_EQ(store.samples[0].loadedScene, 255);
    EXPECT_EQ(store.samples[0].GetSceneName(), "AssetBundleScene");
    EXPECT_EQ(store.logs[1]->sampleId, 1);
    // A sample is charged 13 bytes, so two make 26, expressed in MB.
    EXPECT_FLOAT_EQ(store.graphMemUsage, 26.0f / 1024 / 1024);
    game.sceneIndex = 1;
    game.sceneName = "Level";
    // No line is waiting, yet the update files the scene's name under its index. Slot 0 stays
    // empty because no update here ran while the index was 0.
    store.OnUpdate();
    EXPECT_EQ(ConsoleLogHandler::scenes, (std::vector<std::string>{"", "Level"}));
}

TEST_F(ConsoleStoreTest, CrossingTheCapEmptiesTheStoreLosesTheLineAndStoresTheCapMessage) {
    auto& store = Hooked();
    // Each line costs about 4 MB (kept text and record, two bytes per unit).
    const std::string big(1024 * 1024, 'x');
    // The number makes each text different. Equal texts would be kept once, and the four lines
    // would cost about 10 MB instead of 16, so a fifth would not reach the cap.
    for (int i = 0; i < 4; ++i) Engine::Debug::Log(big + std::to_string(i));
    store.OnUpdate();
    ASSERT_EQ(store.logs.size(), 4u);
    EXPECT_EQ(store.clearCount, 0);
    // With 16 MB stored, this line's 4 MB and the small extras come to just over 20. In the queue
    // it costs only about 2 MB, so it passes the queue's bound and meets the cap in OnUpdate().
    Engine::Debug::Log(big + "crossing");
    store.OnUpdate();  // the cap message comes back through the hook in the same pass
    EXPECT_EQ(store.clearCount, 1);
    EXPECT_EQ(Messages(store.logs), std::vector<std::string>{"Memory Usage Reach20 mb So It is Cleared"});
    EXPECT_EQ(store.logs[0]->logType, T::Log);
    Engine::Debug::Log("after");
    store.OnUpdate();
    EXPECT_EQ(Messages(store.logs), (std::vector<std::string>{"Memory Usage Reach20 mb So It is Cleared", "after"}));
    EXPECT_EQ(store.numOfLogs.load(), 2);
    EXPECT_EQ(store.samples.size(), 2u);
    EXPECT_LT(store.TotalMemUsage(), 0.001f);
    EXPECT_EQ(store.QueuedCount(), 0u);
}

TEST_F(ConsoleStoreTest, ClearKeepsTheQueueAndForgetsTheKeptTexts) {
    ConsoleLogHandler store(game.Env());
    store.CaptureLogThread("before", "", T::Error);
    store.OnUpdate();
    // The cost of one line whose text is kept for the first time, for the comparison at the end.
    const float firstCost = store.logsMemUsage;
    store.CaptureLogThread("waiting", "", T::Log);
    store.selectedLog = store.logs[0];
    store.clear();
    EXPECT_TRUE(store.logs.empty());
    EXPECT_TRUE(store.cachedString.empty());
    EXPECT_EQ(store.selectedLog, nullptr);
    EXPECT_EQ(store.numOfLogsError.load(), 0);
    // Zero although "waiting" is still queued: the total covers stored lines, not the queue.
    EXPECT_EQ(store.TotalMemUsage(), 0.0f);
    store.OnUpdate();
    EXPECT_EQ(Messages(store.logs), std::vector<std::string>{"waiting"});
    store.clear();
    store.CaptureLogThread("before", "", T::Error);  // seen before the clear: counted again
    store.OnUpdate();
    // Had the store still known "before", its text would not be charged again and the sum would be
    // lower than firstCost.
    EXPECT_FLOAT_EQ(store.logsMemUsage, firstCost);
}

TEST_F(ConsoleStoreTest, AFullQueueDropsItsOldestLinesAndTheNextHandOverSaysSo) {
    struct Case {
        T oldest;
        T reported;
    } cases[] = {{T::Exception, T::Error}, {T::Warning, T::Log}};
    for (const auto& c : cases) {
        SCOPED_TRACE(ConsoleLogTypeName(c.oldest));
        ConsoleLogHandler store(game.Env());
        // "line NN" costs 2 x 7 + 12 = 26 bytes queued; 20 lines fit under 520 bytes.
        store.maxSize = 520.0f / 1024 / 1024;
        store.CaptureLogThread("line 00", "", c.oldest);
        for (int i = 1; i < 50; ++i) store.CaptureLogThread("line " + std::to_string(10 + i).substr(0, 2), "", T::Log);
        EXPECT_EQ(store.QueuedCount(), 20u);
        EXPECT_EQ(store.numOfWaitAddError.load(), c.oldest == T::Exception ? 1 : 0);  // a dropped error still counts
        // Raised before the drain, because 20 stored lines cost more than 520 bytes and would make
        // the store empty itself.
        store.maxSize = 20;
        store.OnUpdate();
        ASSERT_EQ(store.logs.size(), 21u);
        EXPECT_EQ(store.logs[0]->Condition(), "Console queue full: 30 lines dropped");
        // A dropped error makes the report an Error; a dropped warning leaves it a plain Log.
        EXPECT_EQ(store.logs[0]->logType, c.reported);
        EXPECT_EQ(store.logs[1]->Condition(), "line 40");
        EXPECT_EQ(store.numOfWaitAddError.load(), 0);
        store.CaptureLogThread("next", "", T::Log);
        store.OnUpdate();
        EXPECT_EQ(store.logs.back()->Condition(), "next");  // said once
        EXPECT_EQ(store.logs.size(), 22u);
    }
}

TEST_F(ConsoleStoreTest, TheQueueSharesTheCapWithTheStore) {
    ConsoleLogHandler store(game.Env());
    store.maxSize = 1000.0f / 1024 / 1024;
    // Stored: 2 x 7 + 8 kept text, 26 record, 13 sample = 61 bytes a line.
    for (int i = 0; i < 10; ++i) store.CaptureLogThread("store " + std::to_string(i), "", T::Log);
    store.OnUpdate();
    ASSERT_EQ(store.logs.size(), 10u);
    EXPECT_FLOAT_EQ(store.TotalMemUsage() * 1024 * 1024, 618.0f);
    for (int i = 10; i < 30; ++i) store.CaptureLogThread("queue " + std::to_string(i), "", T::Log);
    // 1000 - 618 stored (the empty stack's 8 once) leaves room for 13 lines of 2 x 8 + 12 bytes.
    EXPECT_EQ(store.QueuedCount(), 13u);
    store.maxSize = 20;
    store.OnUpdate();
    // 382 bytes are free and 382 / 28 is 13.6, so 7 of the 20 lines go, "queue 10" to "queue 16".
    // The report is stored ahead of the lines that stayed.
    EXPECT_EQ(store.logs[10]->Condition(), "Console queue full: 7 lines dropped");
    EXPECT_EQ(store.logs[11]->Condition(), "queue 17");
}

TEST_F(ConsoleStoreTest, FourThreadsLogWhileTheMainThreadDrainsAndLogsInTheDrain) {
    constexpr int kThreads = 4, kLines = 10000, kDrainLines = 1000;
    auto& store = Hooked();
    // A plain int is enough: onSample runs where a line is stored, which is in OnUpdate() on the
    // main thread.
    int drainLines = 0;
    // Storing a line writes to the engine log for the first lines, as an engine
    // query might: those lines come back through the hook while workers write.
    game.onSample = [&] {
        // Log() only queues the line, so this does not call itself. Storing that line runs
        // onSample again, though, and without the limit one drain would keep feeding itself.
        if (drainLines < kDrainLines) Engine::Debug::Log("drain " + std::to_string(drainLines++));
    };
    std::atomic<int> running{kThreads};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([t, &running] {
            for (int i = 0; i < kLines; ++i) {
                const std::string line = "t" + std::to_string(t) + " " + std::to_string(i);
                if (i % 1000 == 0) Engine::Debug::LogError(line);
                else Engine::Debug::Log(line);
            }
            running.fetch_sub(1);
        });
    // HasLogsError() is called here so that the counters are read while the workers raise them.
    while (running.load() > 0) {
        store.OnUpdate();
        (void)ConsoleWindowKalm::HasLogsError();
    }
    for (auto& w : workers) w.join();
    // Takes the lines queued after the loop's last pass. Lines logged during a drain are stored in
    // the same pass, so one call is enough.
    store.OnUpdate();
    EXPECT_EQ(store.QueuedCount(), 0u);
    ASSERT_EQ(store.logs.size(), size_t{kThreads * kLines + kDrainLines});
    EXPECT_EQ(store.collapsedLogs.size(), store.logs.size());  // every line once
    std::map<int, int> next;  // per thread, lines arrive in order
    std::set<std::string> seen;
    for (const auto& l : store.logs) {
        const std::string m(l->Condition());
        EXPECT_TRUE(seen.insert(m).second) << m;
        if (m[0] != 't') continue;
        // "t2 345" gives thread 2 from a single character and 345 from position 3 on, so kThreads
        // must stay below 10. The map starts each thread at 0.
        const int t = m[1] - '0';
        const int i = std::stoi(m.substr(3));
        EXPECT_EQ(i, next[t]) << m;
        next[t] = i + 1;
    }
    EXPECT_EQ(store.numOfLogsError.load(), kThreads * kLines / 1000);
    EXPECT_EQ(store.numOfWaitAddError.load(), 0);
}

}  // namespace
}  // namespace ConsoleStoreTests
