// The console store over the engine: the stored switches, the export file, the
// framework's custom-error line, scene names by build index, and the hook
// registered once.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/log/CLog.h"
#include "debugger/console/ConsoleWindowKalm.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Scene.h"
#include "tests/support/FileFaults.h"
#include "tests/support/FrameworkTest.h"

namespace ConsoleFilesTests {
namespace {

using namespace GameFramework;
using Engine::PlayerPrefs;

// Tests that need the shared store get it through Store(), while the settings test builds its own
// stores, so each load starts from a new object.
class ConsoleFilesTest : public TestSupport::FrameworkTest {
protected:
    // The init call has to come first because logHandler() is dereferenced at once. Calling this
    // again in one test gives the same store.
    ConsoleLogHandler& Store() {
        ConsoleWindowKalm::InitStaticMember();
        return *ConsoleWindowKalm::logHandler();
    }
    // Binary mode keeps the bytes exact, with no newline translation. A file that cannot be opened
    // also reads as "", so absence has to be checked with exists().
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_F(ConsoleFilesTest, SwitchesReadTheirStoredValuesOrDefaultsAndSaveWritesAllButCollapse) {
    {
        // Nothing is stored yet, so these are the defaults: collapse and showTime off, the four
        // type switches and showClogTime on.
        ConsoleLogHandler store(ConsoleLogHandler::EngineEnvironment());
        store.LoadSetting();
        EXPECT_FALSE(store.collapse);
        EXPECT_FALSE(store.showTime);
        EXPECT_TRUE(store.showClogTime);
        EXPECT_TRUE(store.showLog && store.showWarning && store.showError && store.showCustomError);
        EXPECT_EQ(store.filterText, "");
    }
    PlayerPrefs::SetInt("Reporter_collapse", 1);
    PlayerPrefs::SetInt("Reporter_showTime", 1);
    PlayerPrefs::SetInt("Reporter_showLog", 0);
    PlayerPrefs::SetInt("Reporter_showError", 2);  // only 1 is on
    PlayerPrefs::SetString("Reporter_filterText", "net");
    ConsoleLogHandler store(ConsoleLogHandler::EngineEnvironment());
    store.LoadSetting();
    EXPECT_TRUE(store.collapse);
    EXPECT_TRUE(store.showTime);
    EXPECT_FALSE(store.showLog);
    EXPECT_FALSE(store.showError);
    EXPECT_EQ(store.filterText, "net");

    // With the stored keys wiped, whatever is found below was written by SaveSetting, while the
    // store still holds the values it loaded.
    PlayerPrefs::DeleteAll();
    store.showScene = true;
    store.SaveSetting();
    PlayerPrefs::Reload();  // what reached the file
    EXPECT_FALSE(PlayerPrefs::HasKey("Reporter_collapse"));
    // The values come from three places: showTime 1 and showLog 0 were loaded, showScene was set
    // in memory, and showError was stored as 2, loaded as off and is now written as 0. The others
    // are defaults.
    const std::vector<std::pair<const char*, int>> written = {
        {"Reporter_clearOnNewSceneLoaded", 0}, {"Reporter_showTime", 1},  {"Reporter_showScene", 1},
        {"Reporter_showMemory", 0},            {"Reporter_showFps", 0},   {"Reporter_showGraph", 0},
        {"Reporter_showClogTime", 1},          {"Reporter_showLog", 0},   {"Reporter_showWarning", 1},
        {"Reporter_showError", 0}};
    for (const auto& [key, value] : written) {
        EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
        EXPECT_EQ(PlayerPrefs::GetInt(key, -1), value) << key;
    }
    EXPECT_EQ(PlayerPrefs::GetString("Reporter_filterText"), "net");
}

TEST_F(ConsoleFilesTest, LogsTxtHoldsEveryStoredLineAsTypeMessageAndStack) {
    auto& store = Store();
    store.collapse = true;
    store.showLog = false;  // neither collapse nor the switches change the export
    Engine::Debug::Log("first");
    Engine::Debug::Log("first");
    Engine::Debug::LogException("boom 爆");
    CLog::ErrorNoVorsk("odd");
    // Logged lines wait in a queue until OnUpdate moves them into logs, so an export made before
    // this call would miss them.
    store.OnUpdate();
    // The old content shows that the export replaces the string and does not append to it.
    std::string text = "stale";
    const auto path = store.SaveLogsToDevice(text);
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, persistentDir() + "/Logs.txt");
    // Index 3 is the fourth line logged, as the repeated "first" keeps two records. Its text is
    // read back from the store, so the test does not depend on how the framework words it.
    const std::string custom(store.logs[3]->Condition());
    EXPECT_EQ(store.logs[3]->logType, ConsoleLogType::CustomError);
    // Each record is type, message and stack, each ended by a newline. The stacks are empty here,
    // which leaves a blank line after each message.
    const std::string expected = "Log\nfirst\n\nLog\nfirst\n\nException\nboom 爆\n\nCustomError\n" + custom + "\n\n";
    EXPECT_EQ(text, expected);
    EXPECT_EQ(ReadFile(*path), expected);  // UTF-8, no byte-order mark

    // The announcement reaches the store later, so it is in the next export only.
    store.OnUpdate();
    EXPECT_EQ(store.logs.back()->Condition(), "Saving logs to " + *path);
    // This drops the announcement as well, so the second export is empty and must overwrite the
    // earlier file content.
    store.clear();
    ASSERT_TRUE(store.SaveLogsToDevice(text));
    EXPECT_EQ(text, "");
    EXPECT_EQ(ReadFile(*path), "");
}

TEST_F(ConsoleFilesTest, AFailedExportLeavesNoFileAndGivesNoPath) {
    auto& store = Store();
    Engine::Debug::Log("line");
    store.OnUpdate();
    std::string text;
    Engine::LogCapture log;
    // Writes to Logs.txt fail as if the disk were full for as long as this object lives, here to
    // the end of the test.
    TestSupport::ScopedFileFault fail(Engine::FileIO::Op::Write, ENOSPC, "Logs.txt");
    EXPECT_FALSE(store.SaveLogsToDevice(text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(std::filesystem::exists(persistentDir() + "/Logs.txt"));
    EXPECT_TRUE(log.Contains("存储数据发生异常"));
}

TEST_F(ConsoleFilesTest, TheStoreIsMadeOnceAndItsHookRegisteredOnce) {
    // Registration order gives the build index: Boot is 0 and Level is 1.
    Engine::SceneManager::RegisterScene("Boot", [](Engine::Scene&) {});
    Engine::SceneManager::RegisterScene("Level", [](Engine::Scene&) {});
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Level"));
    auto& store = Store();
    ConsoleWindowKalm::InitStaticMember();
    EXPECT_EQ(&store, ConsoleWindowKalm::logHandler());
    EXPECT_EQ(store.currentScene, "Level");
    Engine::Debug::Log("once");
    // A hook registered twice would queue this one line twice and give 2.
    EXPECT_EQ(store.QueuedCount(), 1u);
    store.OnUpdate();
    // The list is indexed by build index. Boot was never loaded, so slot 0 stays empty, and the
    // sample's loadedScene of 1 finds "Level".
    EXPECT_EQ(ConsoleLogHandler::scenes, (std::vector<std::string>{"", "Level"}));
    EXPECT_EQ(store.samples[0].loadedScene, 1);
    EXPECT_EQ(store.samples[0].GetSceneName(), "Level");
    EXPECT_GT(store.gcTotalMemory, 0.0f);
}

}  // namespace
}  // namespace ConsoleFilesTests
