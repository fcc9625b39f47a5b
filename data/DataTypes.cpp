#include "data/DataTypes.h"

#include "core/lifecycle/GameFrameWorkQorv.h"
#include "core/registry/GameFrameEntry.h"
#include "core/registry/GameFrameHooks.h"
#include "core/registry/GameFrameModule.h"
#include "core/settings/GamePath.h"
#include "data/config/ConfigRead.h"
#include "data/login/ILoginProcedure.h"
#include "data/models/DataManagerPool.h"
#include "data/models/MineGameLogicModule.h"
#include "data/models/ModelRegister.h"
#include "data/sync/GameDataVersionMgr.h"
#include "data/userdata/GlobalData.h"
#include "data/userdata/UserDataPrefs.h"
#include "platform/TypeRegistry.h"
#include "serialization/files/FileCryptoHelper.h"

namespace GameFramework {

void RegisterDataTypes() {
    Engine::TypeRegistry::Register<MineGameLogicModule, GameFrameModule>("GameFramework.MineGameLogicModule");
    GamePath::LoginUserIdQuery = [] { return GlobalData::LoginUserID(); };
    GameFrameEntry::SetShutdownStep("ConfigRead.IsUserJsonUtility", [] { ConfigRead::IsUserJsonUtility = false; });
    FileCryptoHelper::SetGlobalSaveDisabled = &DataManagerPool::OnLocalDataCleared;
    LifecycleHooks::NetReportBucket = [] { return static_cast<int>(GlobalData::NetReportUserRatio()); };
    LifecycleHooks::StoreNetReportBucket = [](int bucket) {
        GlobalData::SetNetReportUserRatio(bucket);
        (void)UserDataPrefs::OnSave();
    };
    LifecycleHooks::IsReleaseVersion = [] { return GlobalData::IsReleaseVersion(); };
    GameFrameHooks::SetMineAppName = [](const std::string& name) { GlobalData::MineAppName = name; };
    GameFrameHooks::SetOtherEngineGame = [](int engineType, const std::string& gameName) {
        GlobalData::EngineType = engineType;
        GlobalData::GameName = gameName;
    };
}

void DataTypes::ResetForTests() {
    UserDataPrefs::ResetForTests();
    GlobalData::ResetForTests();
    DataManagerPool::ResetForTests();
    ModelRegister::ResetForTests();
    GameDataVersionMgr::ResetForTests();
    ConfigRead::ResetForTests();
    ILoginProcedure::accountType = AccountType::None;
    ILoginProcedure::IsLoginInvalid = false;
}

}  // namespace GameFramework
