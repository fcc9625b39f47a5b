#pragma once
// The SDK tools facade. For now it carries the toast; each toast shown is kept in
// ShownToasts so that what was shown can be checked.
#include <string>
#include <vector>

namespace GameFramework {

class SDKToolManager {
public:
    // The facade's instance, created on first access.
    static SDKToolManager* Instance();

    // Shows the text as a short toast, unless the SDK layer is switched off
    // (AppSetting::IsIgnoreSDK).
    void ShowToast(const std::string& text);

    std::vector<std::string> ShownToasts;

private:
    SDKToolManager() = default;
};

}  // namespace GameFramework
