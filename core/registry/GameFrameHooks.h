#pragma once
// What the registry's pause, hand-over and common-settings entry points ask of the
// folders above it; each folder installs its slots when it registers. An empty
// slot does nothing (or answers as a build without that folder); the fade runs its
// completion at once when no fade overlay is installed.
#include <functional>
#include <string>

namespace GameFramework {

struct GameFrameHooks {
    // ui: fade the screen to black, then run the completion.
    static inline std::function<void(std::function<void()>)> FadeToBlack;
    // data: the global choice of the next game (GlobalData.MineAppName, EngineType,
    // GameName). The release-build flag and the platform's log support are the
    // lifecycle object's (LifecycleHooks).
    static inline std::function<void(const std::string&)> SetMineAppName;
    static inline std::function<void(int, const std::string&)> SetOtherEngineGame;
    // sdk
    static inline std::function<bool()> IsGameHomeVantorEngine;
    static inline std::function<void(int, float)> TriggerRequestPermission;
    static inline std::function<void()> ShowUpdateDialog;
    static inline std::function<void()> InitSDK;
    static inline std::function<void(const std::string&)> ShowToast;
    // ads_analytics: hides the banner when the ads facade exists; the ads facade's
    // game name; the report of a release build with the log on.
    static inline std::function<void()> HideBanner;
    static inline std::function<void(const std::string&)> SetAdsGameName;
    static inline std::function<void()> ReportGMLogOpen;
};

}  // namespace GameFramework
