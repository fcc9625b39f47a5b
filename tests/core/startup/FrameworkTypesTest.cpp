// The program links the framework's libraries as the app does; every framework
// type must be found by its full name once the framework has registered, and every
// hook an upper folder gives a lower one must be in place.
#include <gtest/gtest.h>

#include <string>

#include "core/registry/GameFrameEntry.h"
#include "core/registry/GameFrameModule.h"
#include "core/settings/AppSetting.h"
#include "core/settings/GamePath.h"
#include "core/settings/KeywordEncryption.h"
#include "core/startup/FrameworkTypes.h"
#include "core/util/Utils.h"
#include "data/config/ConfigRead.h"
#include "data/login/ILoginProcedure.h"
#include "data/sync/PlayerDataServer.h"
#include "data/userdata/GlobalData.h"
#include "data/userdata/UserDataHooks.h"
#include "data/userdata/UserDataPrefs.h"
#include "platform/AndroidLibrary.h"
#include "sdk/ZelSDKManager.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/TypeRegistry.h"
#include "sdk/SDKToolManager.h"
#include "serialization/files/FileCryptoHelper.h"
#include "tests/support/FrameworkTest.h"

namespace FrameworkTypesTests {
namespace {

using namespace GameFramework;

class FrameworkTypes : public TestSupport::FrameworkTest {};

TEST_F(FrameworkTypes, EveryModuleTypeIsFoundByItsFullName) {
    for (const char* name : {"GameFramework.Fsm.FsmManager", "GameFramework.Procedure.ProcedureManager",
                             "GameFramework.MineGameLogicModule", "GameFramework.ResourcesModule",
                             "GameFramework.VersionMondule", "GameFramework.ObjectPool.ObjectPoolManager",
                             "GameFramework.AssetbundleModule"}) {
        SCOPED_TRACE(name);
        // Checked before the module is requested, so that a missing registration fails under its
        // own name here.
        ASSERT_TRUE(Engine::TypeRegistry::IsA<GameFrameModule>(name));
        const std::shared_ptr<GameFrameModule> module = GameFrameEntry::GetModule(name);
        ASSERT_NE(module, nullptr);
        // typeid applied to a reference to a polymorphic object gives the class of the object
        // itself. The comparison thus shows that the name created its own class and not merely
        // some GameFrameModule.
        const GameFrameModule& created = *module;
        EXPECT_EQ(Engine::TypeRegistry::FullName(typeid(created)), name);
    }
    // These names are only looked up and never created here, since the list also holds an
    // interface and a base class.
    for (const char* name : {"GameFramework.Procedure.IProcedureManager", "GameFramework.Procedure.ProcedureBase",
                             "GameFramework.DownloadManager", "GameFramework.ObjectPool.PooledSceneObject"})
        EXPECT_NE(Engine::TypeRegistry::Find(name), nullptr) << name;
}

// Registration has to be repeatable: a second run neither throws nor adds an entry to the
// registry.
TEST_F(FrameworkTypes, RegisteringAgainChangesNothing) {
    const size_t types = Engine::TypeRegistry::All().size();
    EXPECT_NO_THROW(RegisterAllTypes());
    EXPECT_EQ(Engine::TypeRegistry::All().size(), types);
}

// A hook that was not installed breaks neither the build nor the link; the lower folder quietly
// falls back to its default, as the next test shows. This list is what makes such a gap visible.
TEST_F(FrameworkTypes, EveryHookOfTheUpperFoldersIsInstalled) {
    EXPECT_TRUE(KeywordEncryption::Decipher);
    EXPECT_TRUE(GamePath::LoginUserIdQuery);
    EXPECT_TRUE(Utils::PointerOverUIQuery);
    EXPECT_TRUE(ConfigRead::HandleTextLoader);
    EXPECT_TRUE(ILoginProcedure::CurrentQuery);
    EXPECT_TRUE(PlayerDataServer::UpLoadPlayerDataRoute);
    EXPECT_TRUE(PlayerDataServer::GetPlayerDataRoute);
    EXPECT_TRUE(UserDataHooks::ReportSaveUserData);
    EXPECT_TRUE(UserDataHooks::ReportLoginUserIDChange);
    EXPECT_TRUE(UserDataHooks::IsDebugVer);
    EXPECT_TRUE(UserDataHooks::DaysByFirstLaunch);
    EXPECT_NE(FileCryptoHelper::SetGlobalSaveDisabled, nullptr);
}

// Reads the same values twice, first with the hooks in place and then with them emptied, so that
// each default differs from the real answer: a user folder against none, release against debug,
// day 5 against 0.
TEST_F(FrameworkTypes, MissingHooksGiveTheLowerFoldersDefaults) {
    UserDataPrefs::ResetForTests(true);
    AppSetting::SetMineGameName("PuzzleGame");
    GlobalData::SetLoginUserID("u1");
    Engine::AndroidLibrary::Answer("isDebugVersion", false);
    Engine::AndroidLibrary::Answer("getDaysByFirstLaunch", int32_t{5});
    ZelSDKManager::InitSDK();  // over the answers above
    GamePath& paths = GamePath::Instance();
    // The data path changes only on a rebuild, so it is rebuilt here after the login and again
    // below once the login hook is empty.
    paths.ReshMineGameDataPath();
    EXPECT_EQ(paths.MineGameDataPath(), paths.MineGameDataBasePath() + "u1/");
    EXPECT_TRUE(GlobalData::IsReleaseVersion());
    EXPECT_EQ(GlobalData::InstallDay(), 5);
    {
        // Each guard lasts until the closing brace, which puts the four hooks back before the
        // touch check that follows.
        TestSupport::WithoutHook noLogin(GamePath::LoginUserIdQuery);
        TestSupport::WithoutHook noDebug(UserDataHooks::IsDebugVer);
        TestSupport::WithoutHook noDays(UserDataHooks::DaysByFirstLaunch);
        TestSupport::WithoutHook noUpload(PlayerDataServer::UpLoadPlayerDataRoute);
        paths.ReshMineGameDataPath();
        EXPECT_EQ(paths.MineGameDataPath(), paths.MineGameDataBasePath());  // no user folder
        // The platform still answers that this is no debug version, but without the hook that
        // answer is not reached.
        EXPECT_FALSE(GlobalData::IsReleaseVersion());                       // a debug build
        EXPECT_EQ(GlobalData::InstallDay(), 0);
        // The call returns -1 at once, and the test server confirms that nothing was sent.
        EXPECT_EQ(PlayerDataServer::UpLoadPlayerData({{"k", "v"}}), -1);  // not started
        EXPECT_TRUE(server.uploads.empty());
    }
    {
        // With a touch, and no UI to ask, the touch counts as over UI.
        Engine::Input::InjectTouch(Engine::Touch{0, {5, 5}, {0, 0}, Engine::TouchPhase::Began});
        // The injected touch takes effect with this step, which still runs with the UI hook in
        // place; the hook is emptied only for the question itself.
        Engine::EngineLoop::Step();
        TestSupport::WithoutHook noUi(Utils::PointerOverUIQuery);
        EXPECT_TRUE(Utils::IsClickOnUI());
    }
}

}  // namespace
}  // namespace FrameworkTypesTests
