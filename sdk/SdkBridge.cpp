/*
 * Connects the SDK manager, the Android library and the file store. Register hands the manager one
 * lambda per facade, which creates that component on the manager it is given, then installs the
 * function table. The two storage hooks look up the other-platform SDK on each call, so an SDK set
 * or replaced after registration is picked up without registering again.
 */
#include "sdk/SdkBridge.h"

#include "platform/AndroidLibrary.h"
#include "sdk/AppInfoManager.h"
#include "sdk/AppUserManager.h"
#include "sdk/SDKToolManager.h"
#include "sdk/CrashReportHook.h"
#include "sdk/ISDK.h"
#include "serialization/files/FileManager.h"
#include "sdk/ZelSDKManager.h"
#include "sdk/android/AndroidClass.h"

namespace GameFramework::SdkBridge {

void Register() {
    Engine::AndroidLibrary::Install();
    ZelSDKManager::SetFacadeStep(ZelSDKManager::Facade::AppInfoManager,
                                 [](ZelSDKManager& manager) { manager.AddSdkQorvComponent<AppInfoManager>(); });
    ZelSDKManager::SetFacadeStep(ZelSDKManager::Facade::AppUserManager,
                                 [](ZelSDKManager& manager) { manager.AddSdkQorvComponent<AppUserManager>(); });
    ZelSDKManager::SetFacadeStep(ZelSDKManager::Facade::SDKToolManager,
                                 [](ZelSDKManager& manager) { manager.AddSdkQorvComponent<SDKToolManager>(); });
    ZelSDKManager::InstallFunctionTable();
    // The file store's mini-game storage goes straight to the other-platform SDK.
    Tools::FileManager::MiniGameSave = [](const std::string& key, const std::string& value) {
        ISDK* sdk = ZelSDKManager::CurrentOtherPlatformSdk();
        if (sdk) sdk->WebGlSetStringSync(key, value);
        // True says that an SDK was there to take the write, not that the value was stored.
        return sdk != nullptr;
    };
    Tools::FileManager::MiniGameRead = [](const std::string& key) -> std::optional<SdkText> {
        ISDK* sdk = ZelSDKManager::CurrentOtherPlatformSdk();
        // Without an SDK the answer is nullopt, which stays distinct from an empty text.
        if (!sdk) return std::nullopt;
        return sdk->WebGlGetStringSync(key, std::string());
    };
}

void ResetForTests() {
    Engine::AndroidLibrary::ResetForTests();
    ZelSDKManager::ResetForTests();
    AndroidClass::ResetForTests();
    CrashReportHook::ResetForTests();
    SDKToolManager::ResetForTests();
}

}  // namespace GameFramework::SdkBridge
