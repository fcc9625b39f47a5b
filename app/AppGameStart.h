#pragma once
// The app's start component in the scene "MineGameMain", until the game's own
// entry takes its place: it lets GameStartEntry run its chain through the loading
// window, keeps the configuration bundle's handle for the table reader, counts
// the launch and marks the start-up done.
#include <memory>
#include <string>

#include "core/startup/GameStartEntry.h"
#include "platform/GameObject.h"

namespace VantorApp {

// How far the start component has come (the runner reads it to say where a
// start-up stopped).
struct StartProgress {
    bool patchManager = false;  // InitPatchManager ran; the loading window was asked for
    bool configLoaded = false;  // InitConfig had the configuration bundle's handle
    bool started = false;       // StartGame ran: the start-up is done
    int launch = 0;             // the launch count stored in the user store
};

class AppGameStart : public Engine::Cloneable<AppGameStart, GameFramework::IGameStart> {
public:
    static constexpr const char* kTypeName = "VantorApp.AppGameStart";
    // The user-store key of the launch count.
    static constexpr const char* kLaunchKey = "AppLaunchCount";

    void InitPatchManager() override;
    void InitConfig(const std::shared_ptr<GameFramework::ResourcesInfo>& configRes) override;
    void StartGame() override;

    static const StartProgress& Progress() { return progress_; }
    static void ResetProgress() { progress_ = {}; }

private:
    static inline StartProgress progress_;
};

// Registers the app's own component types (called by the app's start-up hook,
// after the framework's types).
void RegisterAppTypes();

}  // namespace VantorApp
