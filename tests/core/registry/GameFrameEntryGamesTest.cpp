// The registry's hand-over between games, the home-screen hook, the common
// settings and the resource collection's domain-group check.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/events/GlobalEventType.h"
#include "core/events/MsgDispatcher.h"
#include "core/lifecycle/GameFrameWorkQorv.h"
#include "core/log/CLog.h"
#include "core/registry/GameFrameEntry.h"
#include "core/registry/GameFrameHooks.h"
#include "core/settings/AppSetting.h"
#include "core/settings/ResourceCollection.h"
#include "core/util/Utility.h"
#include "data/userdata/GlobalData.h"
#include "platform/AndroidLibrary.h"
#include "sdk/SDKToolManager.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "tests/support/FrameworkTest.h"

namespace {

using namespace GameFramework;

// Shared fixture that turns a hand-over into two counters: loads_ goes up when the load scene
// really loads, readyExits_ when ReadyExitGame is dispatched. Tests compare both, so a hand-over
// that loads without announcing the exit, or the other way round, shows up.
class GameFrameEntryGamesTest : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // The hand-overs run at once without the fade overlay.
        GameFrameHooks::FadeToBlack = nullptr;
        // Both callbacks capture this and write to the fixture's counters. The scene one runs on
        // the load itself, not on the request, so a test has to call Frame() before it reads
        // loads_.
        Engine::SceneManager::RegisterScene(GameFrameEntry::kLoadSceneName, [this](Engine::Scene&) { ++loads_; });
        ready_ = MsgDispatcher::AddScopedEventListener(GlobalEventType::ReadyExitGame, [this](ObjectArray*) { ++readyExits_; });
    }
    void TearDown() override {
        // CommonSettings can leave the log switch off, and the switch is static, so it is turned
        // on again for the tests that follow.
        CLog::SetIsShowLog(true);
        GameFrameHooks::FadeToBlack = std::move(fade_);
        FrameworkTest::TearDown();
    }
    // The initialiser runs when the fixture is constructed, before SetUp clears the hook, so it
    // holds the hook as it was. TearDown can move it back because gtest builds a new fixture
    // object for each test.
    std::function<void(std::function<void()>)> fade_ = GameFrameHooks::FadeToBlack;
    // Lets a scene load requested in this frame happen.
    void Frame() { Engine::EngineLoop::RunFrames(1); }
    int loads_ = 0;
    int readyExits_ = 0;
    // Declared after the counters, so it is destroyed before them.
    MsgDispatcher::ScopedListener ready_;
};

// One run through consecutive hand-overs. The counters are never reset, so the expected values are
// running totals, and a hand-over that fires twice or not at all breaks the later checks too.
TEST_F(GameFrameEntryGamesTest, HandOvers) {
    StartSdkLayer();
    GameFrameEntry::StartGame("abc", "Menu");
    Frame();
    EXPECT_EQ(GlobalData::MineAppName, "abc");
    EXPECT_EQ(GameFrameEntry::GameMenuSceneName, "Menu");
    EXPECT_FALSE(GameFrameEntry::IsGoGameMenu);
    EXPECT_EQ(readyExits_, 1);
    EXPECT_EQ(loads_, 1);
    EXPECT_EQ(Engine::AndroidLibrary::CallsOf("hideBannerStatic").size(), 1u);

    GameFrameEntry::StartGame("def", "");  // an empty menu scene keeps the stored one
    Frame();
    EXPECT_EQ(GlobalData::MineAppName, "def");
    EXPECT_EQ(GameFrameEntry::GameMenuSceneName, "Menu");

    struct Case {
        int homeEngine;
        const char* appName;
    };
    // The home page's engine decides the app name on the way back to the menu: engine 1 gives "0",
    // engine 2 gives "-1". IsGoGameMenu is true in both cases, unlike after StartGame.
    for (const Case c : {Case{1, "0"}, Case{2, "-1"}}) {
        Engine::AndroidLibrary::Answer("getGameHomePageEngineStatic", c.homeEngine);
        GameFrameEntry::BackToGameGameMenu();
        Frame();
        EXPECT_TRUE(GameFrameEntry::IsGoGameMenu);
        EXPECT_EQ(GlobalData::MineAppName, c.appName) << c.homeEngine;
    }
    // Two StartGame calls plus two returns to the menu make 4.
    EXPECT_EQ(loads_, 4);
    EXPECT_EQ(readyExits_, 4);

    GameFrameEntry::StartOtherEngineGame(3, "cocos-game");
    Frame();
    EXPECT_FALSE(GameFrameEntry::IsGoGameMenu);
    // For another engine's game the name goes to GameName, while MineAppName stays at the "-1"
    // left by the last menu case.
    EXPECT_EQ(GlobalData::MineAppName, "-1");
    EXPECT_EQ(GlobalData::EngineType, 3);
    EXPECT_EQ(GlobalData::GameName, "cocos-game");
    EXPECT_EQ(loads_, 5);
    EXPECT_EQ(readyExits_, 5);
}

// Engine 1 is the one StartGame serves, so the call must log one error and leave the state alone:
// no event, no load, and MineAppName still "keep".
TEST_F(GameFrameEntryGamesTest, StartingThisEnginesGameAsAnOtherEngineIsRefused) {
    GlobalData::MineAppName = "keep";
    Engine::LogCapture log;
    GameFrameEntry::StartOtherEngineGame(1, "x");
    Frame();
    EXPECT_EQ(TestSupport::Bodies(log.Lines(Engine::LogType::Error)).size(), 1u);
    EXPECT_EQ(log.Count("启动vantor游戏 需要调用StartGame方法"), 1u);
    // Counting the lines of every type shows that the error is the only output.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(GlobalData::MineAppName, "keep");
    EXPECT_EQ(GlobalData::GameName, "");
    EXPECT_EQ(readyExits_, 0);
    EXPECT_EQ(loads_, 0);
}

// The hook stores the continuation instead of running it, which splits the hand-over in two. Until
// pending is called, even after a frame, there is no exit event and the app name is still "-1".
TEST_F(GameFrameEntryGamesTest, TheFadeEndsBeforeTheHandOver) {
    TestSupport::WithoutHook keep(GameFrameHooks::FadeToBlack);
    std::function<void()> pending;
    GameFrameHooks::FadeToBlack = [&](std::function<void()> done) { pending = std::move(done); };
    GameFrameEntry::StartGame("abc", "Menu");
    Frame();
    EXPECT_EQ(readyExits_, 0);
    EXPECT_EQ(GlobalData::MineAppName, "-1");
    // An ASSERT, because calling an empty std::function would throw.
    ASSERT_TRUE(pending);
    pending();
    Frame();
    EXPECT_EQ(readyExits_, 1);
    EXPECT_EQ(loads_, 1);
}

// The count passed to the permission hook starts at 1 and grows with each entry, while the update
// dialog is requested on both entries.
TEST_F(GameFrameEntryGamesTest, EnterHomeUICountsEntries) {
    StartSdkLayer();
    TestSupport::WithoutHook keep(GameFrameHooks::TriggerRequestPermission);
    std::vector<int> counts;
    GameFrameHooks::TriggerRequestPermission = [&](int count, float) { counts.push_back(count); };
    GameFrameEntry::EnterHomeUI();
    GameFrameEntry::EnterHomeUI();
    EXPECT_EQ(counts, (std::vector<int>{1, 2}));
    EXPECT_EQ(Engine::AndroidLibrary::CallsOf("showUpdateDalogStatic").size(), 2u);
}

// Logging is on if the build is a debug one or the platform supports logs. The warning toast needs
// a release build with logs on, which is true of one row in four.
TEST_F(GameFrameEntryGamesTest, CommonSettingsLogSwitch) {
    struct Case {
        bool debugBuild, supportsLog;
        bool logOn, toast;
    };
    for (const Case c : {Case{false, false, false, false}, Case{false, true, true, true}, Case{true, false, true, false},
                         Case{true, true, true, false}}) {
        // State must not leak between rows: the third row expects no toast right after the second
        // expects one. The reset comes first, since the SDK layer and the debug flag are set up on
        // top of it.
        FrameworkTypes::ResetForTests();
        StartSdkLayer();
        SDKToolManager::Instance()->IsDebugVer = c.debugBuild;
        Engine::AndroidLibrary::Answer("isSupportLogStatic", c.supportsLog);
        Engine::AndroidLibrary::ClearCalls();
        GameFrameEntry::CommonSettings();
        const auto shown = toasts.shown();
        const std::string name = std::string(c.debugBuild ? "debug" : "release") + (c.supportsLog ? " log" : " no log");
        EXPECT_EQ(CLog::IsShowLog(), c.logOn) << name;
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "警告：正式包开启了日志"), c.toast ? 1 : 0) << name;
        EXPECT_EQ(Engine::Application::targetFrameRate(), 60) << name;
        EXPECT_EQ(Engine::Screen::sleepTimeout, -1) << name;
        CLog::SetIsShowLog(true);
    }
}

// A dpi of zero or below falls back to 96, so 0 and -3 both give 96, while 320 is taken as it is.
TEST_F(GameFrameEntryGamesTest, CommonSettingsScreenDpi) {
    for (const float dpi : {0.0f, -3.0f, 320.0f}) {
        Engine::Screen::resolution.dpi = dpi;
        GameFrameEntry::CommonSettings();
        EXPECT_EQ(Utility::Converter::ScreenDpi, dpi > 0 ? dpi : 96.0f) << dpi;
    }
}

// The common settings load the built-in asset and check its group, unless the app
// runs in the mini-game environment or ships no asset.
TEST_F(GameFrameEntryGamesTest, CommonSettingsCheckTheShippedDomainGroup) {
    struct Case {
        const char* name;
        bool asset;
        EReleasePlatform platform;
        bool checked;
    };
    const Case cases[] = {
        {"asset", true, EReleasePlatform::RPAndroid, true},
        {"no asset", false, EReleasePlatform::RPAndroid, false},
        {"mini-game environment", true, EReleasePlatform::RPWebGL_DY, false},
    };
    const std::string file = dataDir() + "/Resources/ResourceCollection.json";
    for (const Case& c : cases) {
        FrameworkTypes::ResetForTests();
        StartSdkLayer();
        Engine::AndroidLibrary::Answer("getGameNetGroup", Engine::AndroidText("B"));
        Engine::AndroidLibrary::Answer("isSupportLogStatic", true);  // the check's line stays visible
        // Removed on every pass, otherwise the "no asset" row would find the file written by the
        // row before it.
        std::filesystem::remove(file);
        if (c.asset) TestSupport::WriteFile(file, R"({"domainGroup":2})");
        AppSetting::SetEPlatformType(c.platform);
        Engine::AndroidLibrary::ClearCalls();
        // Opened inside the loop, so each row counts its own lines.
        Engine::LogCapture log;
        GameFrameEntry::CommonSettings();
        EXPECT_EQ(log.Count("检测域名是否合规"), c.checked ? 1u : 0u) << c.name;
        // Together with the log count this shows that a skipped check does not even ask the
        // platform for its group.
        EXPECT_EQ(Engine::AndroidLibrary::CallsOf("getGameNetGroup").size(), c.checked ? 1u : 0u) << c.name;
        EXPECT_EQ(log.Count("域名不合法"), 0u) << c.name;
        CLog::SetIsShowLog(true);
    }
}

// The comparison is exact and case-sensitive, so "a" does not match A. None is matched by "O", not
// by "None", although the error line prints None as the chosen group. A null answer is treated as
// empty text and reported as [].
TEST_F(GameFrameEntryGamesTest, CheckDomainGroup) {
    struct Case {
        DomainGroup group;
        const char* reported;  // nullptr: the platform answers null
        bool mismatch;
        const char* line;
    };
    const std::vector<Case> cases = {
        {DomainGroup::B, "B", false, ""},
        {DomainGroup::None, "O", false, ""},
        {DomainGroup::None, "None", true, "域名不合法：资管桶选择的是[None]域名，实际发布任务为[None]"},
        {DomainGroup::A, "a", true, "域名不合法：资管桶选择的是[A]域名，实际发布任务为[a]"},
        {DomainGroup::H, nullptr, true, "域名不合法：资管桶选择的是[H]域名，实际发布任务为[]"},
    };
    for (const Case& c : cases) {
        FrameworkTypes::ResetForTests();
        StartSdkLayer();
        if (c.reported)
            Engine::AndroidLibrary::Answer("getGameNetGroup", Engine::AndroidText(c.reported));
        else
            Engine::AndroidLibrary::Answer("getGameNetGroup", Engine::AndroidText());
        Engine::LogCapture log;
        ResourceCollection{c.group}.CheckDomainGroup();
        const auto errors = TestSupport::Bodies(log.Lines(Engine::LogType::Error));
        const auto shown = toasts.shown();
        const std::string name = std::string(DomainGroupName(c.group)) + "/" + (c.reported ? c.reported : "null");
        EXPECT_EQ(log.Count("检测域名是否合规"), 1u) << name;
        // An ASSERT, because errors[0] is read below and must exist in the mismatch rows.
        ASSERT_EQ(errors.size(), c.mismatch ? 1u : 0u) << name;
        if (c.mismatch) {
            EXPECT_EQ(errors[0], c.line) << name;
        }
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "错误!，域名隔离发生异常!!!"), c.mismatch ? 1 : 0) << name;
    }
    // Without the tools facade only the first line.
    FrameworkTypes::ResetForTests();
    // StartSdkLayer is not called after the reset, so the check stops after its opening line:
    // group A yields no error, and the total stays at 1.
    Engine::LogCapture log;
    ResourceCollection{DomainGroup::A}.CheckDomainGroup();
    EXPECT_EQ(log.Count("检测域名是否合规"), 1u);
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
