#include "sdk/SDKToolManager.h"

#include <utility>

namespace GameFramework {

void SDKToolManager::ShowToast(const std::string& text) {
    if (AppSetting::IsIgnoreSDK) return;
    if (toastSink_) toastSink_(text);
}

SDKToolManager::ToastSink SDKToolManager::SetToastSink(ToastSink sink) { return std::exchange(toastSink_, std::move(sink)); }

}  // namespace GameFramework
