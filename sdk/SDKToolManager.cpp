#include "sdk/SDKToolManager.h"

#include "core/settings/AppSetting.h"

namespace GameFramework {

SDKToolManager* SDKToolManager::Instance() {
    static SDKToolManager* instance = new SDKToolManager();
    return instance;
}

void SDKToolManager::ShowToast(const std::string& text) {
    if (AppSetting::IsIgnoreSDK) return;
    ShownToasts.push_back(text);
}

}  // namespace GameFramework
