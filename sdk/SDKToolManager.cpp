#include "sdk/SDKToolManager.h"

#include <utility>

namespace GameFramework {

void SDKToolManager::ShowToast(const std::string& text) {
    if (AppSetting::IsIgnoreSDK) return;
    if (toastSink_) toastSink_(text);
}

void SDKToolManager::ResetForTests() {
    ToastSink sink = Instance().SetToastSink({});
    InstanceSlot<SDKToolManager>::ResetForTests();
    Instance().SetToastSink(std::move(sink));
}

SDKToolManager::ToastSink SDKToolManager::SetToastSink(ToastSink sink) { return std::exchange(toastSink_, std::move(sink)); }

}  // namespace GameFramework
