#pragma once
// The engine's start-up hooks: APPInfo::InitializeApp before the first scene (build
// switches, the init event, the domain-isolation table, the SDK layer, the
// lifecycle object) and AppBuildVersion::ShowAppBuildVersion after it.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "core/settings/AppSetting.h"

namespace GameFramework {

// One parameterless event raised by the start-up hook. Subscribing and
// unsubscribing are safe from any thread, also while it dispatches: each change
// replaces the handler list, and a dispatch runs the list it found.
class EventBridgeForInit {
public:
    using Handler = std::function<void()>;
    // A subscription's id (never 0).
    static int Subscribe(Handler handler);
    static void Unsubscribe(int id);
    // Raises OnInitializeRequested when it has subscribers.
    static void DisPatch();
    static size_t SubscriberCount();
    static void ResetForTests();

private:
    using List = std::vector<std::pair<int, Handler>>;
    static inline std::mutex mutex_;
    static inline std::shared_ptr<const List> handlers_;
    static inline int nextId_ = 0;
};

class APPInfo {
public:
    static constexpr const char* WeixinMiniGamePlatform = "WeixinMiniGamePlayer";
    static EReleasePlatform releasePlatform() { return AppSetting::ReleasePlatform(); }
    static void InitializeApp();

private:
    static void ScriptingDefineSymbols();
};

class AppBuildVersion {
public:
    static constexpr const char* m_AppBuildTestApkVer = "2412262015";
    static void ShowAppBuildVersion();
};

}  // namespace GameFramework
