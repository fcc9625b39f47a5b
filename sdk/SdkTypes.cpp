/*
 * Lets the lower folders use the SDK through hook slots, which RegisterSdkTypes fills with lambdas
 * that call the routing rule, a facade or a static helper. The lambdas look up their facade when
 * they are called, not when they are installed, so registration can run before the facades exist.
 */
#include "sdk/SdkTypes.h"

#include "core/lifecycle/GameFrameWorkQorv.h"
#include "core/registry/GameFrameEntry.h"
#include "core/registry/GameFrameHooks.h"
#include "core/settings/ResourceCollection.h"
#include "sdk/ZelSDKManager.h"
#include "sdk/AppInfoManager.h"
#include "data/login/ILoginProcedure.h"
#include "data/userdata/UserDataHooks.h"
#include "sdk/AppUserManager.h"
#include "sdk/PermissionMgr.h"
#include "sdk/SDKExtension.h"
#include "sdk/SdkBridge.h"
#include "sdk/SdkRoute.h"
#include "sdk/cache/CacheData.h"
#include "sdk/IDFAHelper.h"
#include "sdk/SDKToolManager.h"
#include "serialization/files/FileErrors.h"

namespace GameFramework {

void RegisterSdkTypes() {
    GameFrameEntry::SetShutdownStep("PermissionMgr", [] { PermissionMgr::ClearRequestPermission(); });
    // The toast and the day count hold no facade state: they take the routing rule
    // itself, also before the tools facade exists.
    FileErrors::SetToastSink([](const std::string& text) { SdkRoute::ShowToast(text); });
    UserDataHooks::IsDebugVer = [] { return SDKToolManager::DebugVer(); };
    UserDataHooks::DaysByFirstLaunch = [] { return SdkRoute::GetDaysByFirstLaunch(); };
    UserDataHooks::IsAdsVideoOpen = [] { return SDKExtension::IsOpen(SDKOpenFunction::AdsVideo, false); };
    // Read afresh on each call, so a procedure changed on the facade is seen by the next caller;
    // null means that there is no facade or that it has no procedure.
    ILoginProcedure::CurrentQuery = []() -> ILoginProcedure* {
        const AppUserManager* user = AppUserManager::Instance();
        return user ? user->LoginProcedure : nullptr;
    };
    SDKToolManager::InstallGamePackQueries();
    SdkBridge::Register();
    LifecycleHooks::OnlineParam = [](const std::string& key) {
        const AppInfoManager* info = AppInfoManager::Instance();
        // A lookup without a value and a missing facade both give empty text, so the caller can't
        // tell them apart.
        return info ? info->GetOnlineConfigParams(key).value_or("") : std::string();
    };
    LifecycleHooks::IsSupportLog = [] { return SdkRoute::IsSupportLogStatic(); };
    GameFrameHooks::IsGameHomeVantorEngine = [] { return SdkRoute::GetGameHomePageEngineStatic() == 1; };
    GameFrameHooks::TriggerRequestPermission = [](int count, float seconds) {
        PermissionMgr::TriggerRequestPermission(count, seconds);
    };
    GameFrameHooks::ShowUpdateDialog = [] { SdkRoute::ShowUpdateDalogStatic(); };
    GameFrameHooks::InitSDK = [] { ZelSDKManager::InitSDK(); };
    GameFrameHooks::ShowToast = [](const std::string& text) { SdkRoute::ShowToast(text); };
    ResourceCollectionHooks::GameNetGroup = []() -> std::optional<SdkText> {
        // The route itself doesn't need the tools facade; this check is what makes the hook answer
        // nullopt until that facade exists.
        if (!SDKToolManager::Instance()) return std::nullopt;
        return SdkRoute::GetGameNetGroup();
    };
    // Takes the hook's present value, so it must stay after the assignment of
    // GameFrameHooks::ShowToast above.
    ResourceCollectionHooks::ShowToast = GameFrameHooks::ShowToast;
}

void SdkTypes::ResetForTests() {
    SdkBridge::ResetForTests();
    PermissionMgr::ClearRequestPermission();
    CacheDataUtility::ResetForTests();
    IDFAHelper::ResetForTests();
}

}  // namespace GameFramework
