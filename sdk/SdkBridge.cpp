#include "sdk/SdkBridge.h"

#include "platform/AndroidLibrary.h"
#include "sdk/AppInfoManager.h"
#include "sdk/CrashReportHook.h"
#include "sdk/ZelSDKManager.h"
#include "sdk/android/AndroidClass.h"

namespace GameFramework::SdkBridge {

void Register() {
    Engine::AndroidLibrary::Install();
    ZelSDKManager::SetFacadeStep(ZelSDKManager::Facade::AppInfoManager,
                                 [](ZelSDKManager& manager) { manager.AddSdkQorvComponent<AppInfoManager>(); });
}

void ResetForTests() {
    ZelSDKManager::ResetForTests();
    AndroidClass::ResetForTests();
    CrashReportHook::ResetForTests();
}

}  // namespace GameFramework::SdkBridge
