#pragma once
// The SDK tools facade. For now it carries the toast (handed to the installed
// toast sink, the route to the platform; nothing is shown without one), the
// debug-build flag and the days since the first launch.
#include <functional>
#include <string>

#include "core/base/InstanceSlot.h"
#include "core/settings/AppSetting.h"
#include "sdk/android/AndroidCallMacros.h"

namespace GameFramework {

class SDKToolManager {
public:
    using ToastSink = std::function<void(const std::string& text)>;

    // The facade's instance, created on first access.
    static SDKToolManager& Instance() { return InstanceSlot<SDKToolManager>::Get(); }
    // A fresh instance with its fields at their start values; the toast sink stays,
    // it belongs to whoever installed it (tests).
    static void ResetForTests();

    // Shows the text as a short toast, unless the SDK layer is switched off
    // (AppSetting::IsIgnoreSDK).
    void ShowToast(const std::string& text);
    // Installs the toast sink (an empty one removes it) and returns the previous one.
    ToastSink SetToastSink(ToastSink sink);

    // The platform's exit dialog (routed).
    void ShowExitDialog();
    // Hands an exception report to the platform (routed).
    void ReportException(int32_t etype, const SdkText& ename, const SdkText& message, const SdkText& stackTrace,
                         bool quitProgram);

    // The platform reports a debug build; always true while the SDK layer is
    // switched off.
    bool IsDebugVer = true;
    // The platform's count of days since the app's first launch (routed: 0 while
    // the SDK layer is switched off).
    int GetDaysByFirstLaunch() const;

private:
    friend class InstanceSlot<SDKToolManager>;
    SDKToolManager() = default;
    ToastSink toastSink_;
};

}  // namespace GameFramework
