#include "sdk/SdkBridge.h"

#include "platform/AndroidLibrary.h"
#include "sdk/CrashReportHook.h"
#include "sdk/ZelSDKManager.h"
#include "sdk/android/AndroidClass.h"

namespace GameFramework::SdkBridge {

void Register() { Engine::AndroidLibrary::Install(); }

void ResetForTests() {
    ZelSDKManager::ResetForTests();
    AndroidClass::ResetForTests();
    CrashReportHook::ResetForTests();
}

}  // namespace GameFramework::SdkBridge
