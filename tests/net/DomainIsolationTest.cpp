// The mini-game native mode's built-in domain-isolation table and the remote log
// collector that the lifecycle object starts in that mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/lifecycle/GameFrameWorkQorv.h"
#include "core/settings/AppSetting.h"
#include "net/DomainIsolationMgr.h"
#include "net/RemoteLogManager.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "tests/support/FrameworkTest.h"

namespace {

using namespace GameFramework;

class DomainIsolationTest : public TestSupport::FrameworkTest {};

TEST_F(DomainIsolationTest, TheTableLoadsOnlyInTheNativeMode) {
    struct Case {
        EReleasePlatform platform;
        bool resource;
        const char* table;
        bool error;
    };
    for (const Case c : {Case{EReleasePlatform::RPAndroid, true, "", false}, Case{EReleasePlatform::RPWebGL_DY, true, "{\"d\":1}", false},
                         Case{EReleasePlatform::RPWebGL_DY, false, "", true}}) {
        FrameworkTypes::ResetForTests();
        AppSetting::SetEPlatformType(c.platform);
        if (c.resource) TestSupport::WriteFile(dataDir() + "/Resources/Domain.txt", "{\"d\":1}");
        else std::filesystem::remove(dataDir() + "/Resources/Domain.txt");
        Engine::LogCapture log;
        DomainIsolationMgr::LoadDomainCongfig();
        EXPECT_EQ(DomainIsolationMgr::Table(), c.table);
        EXPECT_EQ(log.Count("域名文件加载异常:"), c.error ? 1u : 0u);
    }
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
        EXPECT_EQ(Engine::GameObject::Find(RemoteLogManager::kObjectName) != nullptr, c.started);
        EXPECT_EQ(log.Count("RemoteLog version["), c.started ? 1u : 0u);
        EXPECT_EQ(log.Count("uid len=0"), c.started ? 1u : 0u);
    }
}

}  // namespace
