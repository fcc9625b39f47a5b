#include "sdk/SDKToolManager.h"

#include "core/settings/AppSetting.h"
#include "sdk/SdkRoute.h"

namespace GameFramework {

SDKToolManager* SDKToolManager::Instance() {
    static SDKToolManager* instance = new SDKToolManager();
    return instance;
}

void SDKToolManager::ShowToast(const std::string& text) {
    if (AppSetting::IsIgnoreSDK) return;
    ShownToasts.push_back(text);
    SdkRoute::ShowToast(text);
}

void SDKToolManager::ShowExitDialog() { SdkRoute::ShowExitDialog(); }

void SDKToolManager::ReportException(int32_t etype, const SdkText& ename, const SdkText& message,
                                     const SdkText& stackTrace, bool quitProgram) {
    SdkRoute::ReportException(etype, ename, message, stackTrace, quitProgram);
}

}  // namespace GameFramework
