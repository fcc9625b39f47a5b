#pragma once
// The SDK tools facade. For now it carries the toast (handed to the installed
// toast sink, the route to the platform; nothing is shown without one), the
// debug-build flag and the days since the first launch.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/base/InstanceSlot.h"
#include "core/settings/AppSetting.h"
#include "core/settings/GamePackQueries.h"
#include "platform/Routine.h"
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

    // ---- asset packs: the game information file "GADConfig" of the streaming
    // assets, a JSON array of {GameIndex, GameName, GPAssetPackType, GPAssetPackName},
    // read once per run (the first row of a name counts).
    // A routine that ends once the file has been read (or found missing or unreadable).
    Engine::Routine AwaitLoadGameInfo();
    // Disable when the file was not read or does not list the game.
    GPAssetPackType GetGameAssetType(const std::string& gameName) const;
    // The local folder of a downloaded pack as the platform reports it; empty when
    // the pack is not there, none while the SDK layer is switched off.
    std::optional<std::string> GetGoogleAssetPath(const std::string& moduleName) const;
    // The platform's answer for a pack folder (installed by the Android bridge).
    std::function<std::string(const std::string& moduleName)> GoogleAssetPathSource;
    bool gameInfoReadOver() const { return gameInfoReadOver_; }
    // Installs the queries the bundle layer asks (GamePackQueries).
    static void InstallGamePackQueries();

private:
    friend class InstanceSlot<SDKToolManager>;
    SDKToolManager() = default;
    ToastSink toastSink_;
    Engine::Routine LoadGameInfo();
    bool gameInfoReadStarted_ = false;
    bool gameInfoReadOver_ = false;
    std::map<std::string, GPAssetPackType> gameAssetTypes_;
};

}  // namespace GameFramework
