// The mini-game native mode's built-in domain-isolation table and the remote log
// collector that the lifecycle object starts in that mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/lifecycle/GameFrameWorkQorv.h"
#include "core/settings/AppSetting.h"
#include "net/DomainIsolationMgr.h"
#include "net/RemoteLogManager.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "sdk/SdkNetHooks.h"
#include "tests/support/FrameworkTest.h"

namespace {

using namespace GameFramework;

// Adds nothing to the shared fixture. The tests work on static framework state, so those that loop
// over platforms reset it themselves for each case.
class DomainIsolationTest : public TestSupport::FrameworkTest {};

// Three outcomes: off the native mode the file is ignored without an error; in that mode it yields
// a table, or, when absent, no table and one logged error.
TEST_F(DomainIsolationTest, TheTableLoadsOnlyInTheNativeMode) {
    struct Case {
        EReleasePlatform platform;
        bool resource;
        bool table;
        bool error;
    };
    for (const Case c : {Case{EReleasePlatform::RPAndroid, true, false, false}, Case{EReleasePlatform::RPWebGL_DY, true, true, false},
                         Case{EReleasePlatform::RPWebGL_DY, false, false, true}}) {
        // The second case leaves a table loaded and the third expects none, so state is reset
        // before each case, and the platform is chosen after the reset.
        FrameworkTypes::ResetForTests();
        AppSetting::SetEPlatformType(c.platform);
        if (c.resource) TestSupport::WriteFile(dataDir() + "/Resources/Domain.txt", "{\"d\":1}");
        else std::filesystem::remove(dataDir() + "/Resources/Domain.txt");
        Engine::LogCapture log;
        DomainIsolationMgr::LoadDomainCongfig();
        EXPECT_EQ(DomainIsolationMgr::DonmainInfo().has_value(), c.table);
        EXPECT_EQ(log.Count("域名文件加载异常:"), c.error ? 1u : 0u);
    }
}

// An empty biz is looked up as "default": G with "" gives d.example, while H, which has no
// domains, fails with a message naming default.
TEST_F(DomainIsolationTest, GameDomainLookup) {
    AppSetting::SetEPlatformType(EReleasePlatform::RPWebGL_DY);
    // The bare 7 between the two G entries is not an object. The lookup has to step over it to
    // reach chat, which only the second G entry holds.
    TestSupport::WriteFile(dataDir() + "/Resources/Domain.txt",
                           R"({"group":"g","game":[{"game_key":"G","domains":[{"biz":"default","domain":"d.example"},)"
                           R"({"biz":"pay","domain":"p.example","port":443}]},7,{"game_key":"G","domains":[)"
                           R"({"biz":"chat","domain":"c.example"}]},{"game_key":"H"}]})");
    DomainIsolationMgr::LoadDomainCongfig();
    struct Case {
        const char* game;
        const char* biz;
        const char* domain;
        const char* error;  // nullptr: none
    };
    const std::vector<Case> cases = {
        {"G", "", "d.example", nullptr},
        {"G", "pay", "p.example", nullptr},
        // Entries of a second game of the same key.
        {"G", "chat", "c.example", nullptr},
        // No fall-back to "default".
        {"G", "none", "", "未找到[G]游戏对应[none]业务的游戏域名"},
        {"H", "", "", "未找到[H]游戏对应[default]业务的游戏域名"},
        {"X", "pay", "", "未找到[X]游戏对应[pay]业务的游戏域名"},
    };
    for (const Case& c : cases) {
        Engine::LogCapture log;
        // The SDK layer's lookup is this one (installed when the network folder registers).
        ASSERT_TRUE(SdkNetHooks::GetGameDonmain);
        EXPECT_EQ(SdkNetHooks::GetGameDonmain(c.game, c.biz), c.domain) << c.game << c.biz;
        // Counts every error line, so a successful lookup must log none and a failed one exactly
        // its own message.
        EXPECT_EQ(log.Lines(Engine::LogType::Error).size(), c.error ? 1u : 0u) << c.game << c.biz;
        if (c.error) {
            EXPECT_EQ(log.Count(c.error), 1u) << c.error;
        }
    }
    // Outside the native mode no table is loaded.
    FrameworkTypes::ResetForTests();
    AppSetting::SetEPlatformType(EReleasePlatform::RPAndroid);
    DomainIsolationMgr::LoadDomainCongfig();
    Engine::LogCapture log;
    EXPECT_EQ(DomainIsolationMgr::GetGameDonmain("G", ""), "");
    EXPECT_EQ(log.Count("获取域名失败：域名集合为空"), 1u);
}

TEST_F(DomainIsolationTest, InitStartsTheRemoteLogInTheNativeModeOutsideReleaseBuilds) {
    struct Case {
        EReleasePlatform platform;
        bool started;
    };
    for (const Case c : {Case{EReleasePlatform::RPAndroid, false}, Case{EReleasePlatform::RPWebGL_DY, true}}) {
        FrameworkTypes::ResetForTests();
        Engine::EngineLoop::ResetForTests();
        AppSetting::SetEPlatformType(c.platform);
        Engine::LogCapture log;
        GameFrameWorkQorv::Init();  // no SDK layer: not a release build
        // The collector is detected by its object's name in the engine, and its log lines must
        // agree: one of each when started, none otherwise.
        EXPECT_EQ(Engine::GameObject::Find(RemoteLogManager::kObjectName) != nullptr, c.started);
        EXPECT_EQ(log.Count("RemoteLog version["), c.started ? 1u : 0u);
        EXPECT_EQ(log.Count("uid len=0"), c.started ? 1u : 0u);
    }
}

}  // namespace
