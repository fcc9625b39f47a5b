#pragma once
// The ready-made scene entry of a game: initialises the framework's modules in a
// fixed chain (each link waits for the previous module's completion), loads the
// configuration bundle and hands over to the game's IGameStart component; ticks
// the registry every frame, saves on focus loss and quit, and releases everything
// on "ExitGame". Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "core/events/ObjectArray.h"
#include "core/settings/LangTypes.h"
#include "platform/GameObject.h"

namespace GameFramework {

class ResourcesInfo;
class GameStartEntry;

// The game's start component, on the entry's object.
class IGameStart : public Engine::Behaviour {
public:
    GameStartEntry* startEntry = nullptr;

    // The core modules are ready; the entry waits for LoadingUIShow.
    virtual void InitPatchManager() = 0;
    // With package loading on, in place of the bundle load; the entry waits for
    // InitConfigOver.
    virtual void InitConfig_newRes() {}
    // The configuration bundle has loaded; the entry waits for InitConfigOver.
    virtual void InitConfig(const std::shared_ptr<ResourcesInfo>& configRes) = 0;
    // Last: modules, configuration and the game's registrations are in place.
    virtual void StartGame() = 0;
    virtual void MnieGameProjectSetting() {}
    virtual void RegisterProcedure() {}
    virtual void RegisterLogicCtr() {}
    virtual void SetLayerCollisionMatrix() {}

    void LoadingUIShow();
    void InitConfigOver();
};

class GameStartEntry : public Engine::Behaviour {
public:
    static constexpr const char* kConfigBundle = "data/config";
    // Loads the configuration bundle through queued bundle loading and calls back
    // with its handle (installed with the queued loader).
    using ConfigLoader = std::function<void(const std::string&, std::function<void(std::shared_ptr<ResourcesInfo>)>)>;
    static inline ConfigLoader ConfigBundleLoader;

    // The namespace the chain's module types are registered in.
    std::string moduleNamespace = "GameFramework";
    bool isShowInitGameLog = true;
    std::string AppName;
    std::string gameCode;
    LocalELangLibrary langLibrary = LocalELangLibrary::ZH_CN;
    ELangType appDefaultLangType = ELangType::ZH_CN;
    bool m_Fastmode = false;
    bool m_AutoSaveData = false;
    static inline bool EnterGame = false;
    IGameStart* gameStart = nullptr;
    bool IsResourcesUpdate = false;
    bool IsRunUpdate = false;
    bool IsExit = false;

    void Awake() override;
    void Update() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationQuit() override;

    // The game's calls (through its IGameStart).
    void LoadConfig();
    void StartGameLogic();

    // The engine's physics and quality defaults of a game in a game collection:
    // gravity 9.81 downwards, sleep threshold 0.005, fixed step 0.02 s, quality
    // level 0 without the expensive changes, no pixel lights, plain shadow mask,
    // shadows off at low resolution, shadow distance 50, near-plane offset 3, no
    // vertical sync.
    static void ApplyPhysicsQualityDefaults();

private:
    void LogInit(const std::string& text) const;
    void Initialize(const char* moduleName, std::function<void()> next, const ObjectArray& args = {});
    void OnVersionModuleInitOver();
    void OnAssetModuleInitOver();
    void OnResourcesModuleInitOver();
    void OnUIModuleInitOver();
    void OnCoreModulesInitOver();
    void OnConfigLoadOver(const std::shared_ptr<ResourcesInfo>& configRes);
    void OnExitGame(ObjectArray* args);
    void SaveAll() const;
};

}  // namespace GameFramework
