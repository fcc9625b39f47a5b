#include "sdk/SDKToolManager.h"

#include <utility>

#include "sdk/SdkRoute.h"

namespace GameFramework {

void SDKToolManager::ShowToast(const std::string& text) {
    if (AppSetting::IsIgnoreSDK) return;
    if (toastSink_) toastSink_(text);
    SdkRoute::ShowToast(text);
}

int SDKToolManager::GetDaysByFirstLaunch() const { return SdkRoute::GetDaysByFirstLaunch(); }

void SDKToolManager::ShowExitDialog() { SdkRoute::ShowExitDialog(); }

void SDKToolManager::ReportException(int32_t etype, const SdkText& ename, const SdkText& message,
                                     const SdkText& stackTrace, bool quitProgram) {
    SdkRoute::ReportException(etype, ename, message, stackTrace, quitProgram);
}

void SDKToolManager::ResetForTests() {
    ToastSink sink = Instance().SetToastSink({});
    InstanceSlot<SDKToolManager>::ResetForTests();
    Instance().SetToastSink(std::move(sink));
}

SDKToolManager::ToastSink SDKToolManager::SetToastSink(ToastSink sink) { return std::exchange(toastSink_, std::move(sink)); }

}  // namespace GameFramework
