#include <gtest/gtest.h>

#include "core/settings/AppSetting.h"
#include "core/settings/GamePackQueries.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "sdk/SDKToolManager.h"
#include "sdk/SdkBridge.h"
#include "sdk/ZelSDKManager.h"
#include "tests/support/TestSupport.h"

using namespace GameFramework;

namespace {
Engine::Routine AwaitInfo(bool* ended) {
    co_await GamePackQueries::AwaitLoadGameInfo();
    *ended = true;
}

class GameAssetPacksTest : public TestSupport::EngineTest {
protected:
    void TearDown() override {
        GamePackQueries::ResetForTests();
        SdkBridge::ResetForTests();
        SdkBridge::Register();
        AppSetting::ResetForTests();
        EngineTest::TearDown();
    }
};
}  // namespace

// The facade reads the game information file once per run, so one test covers it.
TEST_F(GameAssetPacksTest, GameInformationAndPackQueries) {
    Engine::Application::setPlatform(Engine::RuntimePlatform::Android);
    TestSupport::WriteFile(streamingDir() + "/GADConfig",
                           R"([{"GameIndex":1,"GameName":"puzzle","GPAssetPackType":3,"GPAssetPackName":"p"},
                               {"GameIndex":2,"GameName":"puzzle","GPAssetPackType":1},
                               {"GameIndex":3,"GameName":"odd","GPAssetPackType":9}])");
    SDKToolManager::InstallGamePackQueries();
    {
        // Before the tools facade exists there is no game information to wait for.
        bool none = false;
        Engine::StartRoutine(AwaitInfo(&none));
        Engine::EngineLoop::Step();
        EXPECT_TRUE(none);
        EXPECT_EQ(GamePackQueries::GetGameAssetType("puzzle"), GPAssetPackType::Disable);
        EXPECT_EQ(GamePackQueries::GetGoogleAssetPath("puzzle"), "");
    }
    ZelSDKManager::InitSDK();
    bool ended = false;
    Engine::StartRoutine(AwaitInfo(&ended));
    EXPECT_EQ(GamePackQueries::GetGameAssetType("puzzle"), GPAssetPackType::Disable);  // not read yet
    ASSERT_TRUE(Engine::EngineLoop::RunUntil([&] { return ended; }, 10));
    EXPECT_EQ(GamePackQueries::GetGameAssetType("puzzle"), GPAssetPackType::Ondemand);  // the first row
    EXPECT_EQ(GamePackQueries::GetGameAssetType("odd"), GPAssetPackType::Disable);
    EXPECT_EQ(GamePackQueries::GetGameAssetType("other"), GPAssetPackType::Disable);

    auto* sdk = SDKToolManager::Instance();
    EXPECT_EQ(GamePackQueries::GetGoogleAssetPath("puzzle"), "");
    sdk->GoogleAssetPathSource = [](const std::string& name) { return "/packs/" + name; };
    EXPECT_EQ(GamePackQueries::GetGoogleAssetPath("puzzle"), "/packs/puzzle");
    AppSetting::IsIgnoreSDK = true;
    EXPECT_FALSE(sdk->GetGoogleAssetPath("puzzle").has_value());
    sdk->GoogleAssetPathSource = nullptr;
}
