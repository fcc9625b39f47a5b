#include "sdk/SdkTypes.h"

#include "core/registry/GameFrameEntry.h"
#include "data/login/ILoginProcedure.h"
#include "data/userdata/UserDataHooks.h"
#include "sdk/AppUserManager.h"
#include "sdk/PermissionMgr.h"
#include "sdk/SdkBridge.h"
#include "sdk/cache/CacheData.h"
#include "sdk/SDKToolManager.h"
#include "serialization/files/FileErrors.h"

namespace GameFramework {

void RegisterSdkTypes() {
    GameFrameEntry::SetShutdownStep("PermissionMgr", [] { PermissionMgr::ClearRequestPermission(); });
    FileErrors::SetToastSink([](const std::string& text) { SDKToolManager::Instance().ShowToast(text); });
    UserDataHooks::IsDebugVer = [] { return SDKToolManager::Instance().IsDebugVer; };
    UserDataHooks::DaysByFirstLaunch = [] { return SDKToolManager::Instance().GetDaysByFirstLaunch(); };
    ILoginProcedure::CurrentQuery = [] { return AppUserManager::Instance().LoginProcedure; };
    SDKToolManager::InstallGamePackQueries();
    SdkBridge::Register();
}

void SdkTypes::ResetForTests() {
    AppUserManager::ResetForTests();
    SDKToolManager::ResetForTests();
    SdkBridge::ResetForTests();
    CacheDataUtility::ResetForTests();
}

}  // namespace GameFramework
