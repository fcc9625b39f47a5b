#pragma once
// The SDK tools facade. For now it carries the toast (each toast shown is kept in
// ShownToasts so that what was shown can be checked), the debug-build flag and the
// days since the first launch.
#include <string>
#include <vector>

#include "core/settings/AppSetting.h"
#include "sdk/android/AndroidCallMacros.h"

namespace GameFramework {

class SDKToolManager {
public:
    // The facade's instance, created on first access.
    static SDKToolManager* Instance();

    // Shows the text as a short toast, unless the SDK layer is switched off
    // (AppSetting::IsIgnoreSDK).
    void ShowToast(const std::string& text);

    std::vector<std::string> ShownToasts;

    // The platform's exit dialog (routed).
    void ShowExitDialog();
    // Hands an exception report to the platform (routed).
    void ReportException(int32_t etype, const SdkText& ename, const SdkText& message, const SdkText& stackTrace,
                         bool quitProgram);

    // The platform reports a debug build; always true while the SDK layer is
    // switched off.
    bool IsDebugVer = true;
    // The platform's count of days since the app's first launch; 0 while the SDK
    // layer is switched off.
    int GetDaysByFirstLaunch() const { return AppSetting::IsIgnoreSDK ? 0 : DaysByFirstLaunch; }
    // What the platform answers for the days since the first launch.
    int DaysByFirstLaunch = 0;

private:
    SDKToolManager() = default;
};

}  // namespace GameFramework
