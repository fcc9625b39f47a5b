#pragma once
// The driver of the load scene "GameFrameworkLoad", the app's first scene and the
// scene of every hand-over between games: it closes the previous game's windows
// and shuts its modules down, waits for the platform to name the game (or hands
// over to the game menu or the other engine), creates the three resource modules
// and initialises every registered module one per frame step, then starts the
// registry and requests the game's scene "MineGameMain" from its bundle.
#include <functional>
#include <memory>
#include <queue>
#include <string>

#include "core/registry/GameFrameModule.h"
#include "platform/GameObject.h"

namespace GameFramework {

class GameFrameworkLoad : public Engine::Behaviour {
public:
    static constexpr const char* kSceneName = "GameFrameworkLoad";
    static constexpr const char* kGameSceneName = "MineGameMain";
    // The namespace the three resource modules' types are registered in (created in
    // the order VersionMondule, AssetbundleModule, ResourcesModule).
    static inline std::string moduleNamespace = "GameFramework";

    static inline bool IsFirstEnterLoadScene = true;
    std::queue<std::shared_ptr<GameFrameModule>> queue;
    bool IsStartInitialize = false;
    bool InitializeNextGameFrameModule = false;

    // Closes every window at once when a UI module is registered (installed by the
    // UI folder).
    static inline std::function<void()> CloseAllWindows;
    // Requests the game's scene as the only scene from its bundle (installed with
    // the queued resource module).
    static inline std::function<void(const std::string&)> LoadGameScene;

    // Registers the load scene with the engine (its driver on one object).
    static void RegisterScene();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The driver's steps (public for the platform's start-game action).
    void StartQvnGame();
    static void ResetForTests() {
        IsFirstEnterLoadScene = true;
        current_ = nullptr;
        moduleNamespace = "GameFramework";
    }

private:
    void BeginNext();
    void OneGameFrameModuleInitializeOver() { InitializeNextGameFrameModule = true; }
    void GameFrameInitOver();
    void StartMineGame();
    static inline GameFrameworkLoad* current_ = nullptr;
    // The start action is being handed to the SDK manager.
    bool handingOver_ = false;
};

}  // namespace GameFramework
