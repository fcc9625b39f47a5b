#pragma once
// The static module registry. A module is created the first time anybody asks for
// it (GetModule), kept in one list in descending priority (equal priorities in
// order of creation), initialised by the start-up driver one by one through
// Initialize, started, updated every frame from the head to the tail and shut down
// from the tail to the head. Module types are found by their full name in the
// engine's type registry; only names in "GameFramework." are module types.
// Failures of the registry itself are plain std::runtime_error. Main thread only.
#include <list>
#include <memory>
#include <queue>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/events/DelegateList.h"
#include "core/events/ObjectArray.h"
#include "core/registry/GameFrameModule.h"
#include "platform/TypeRegistry.h"

namespace GameFramework {

class GameFrameEntry {
public:
    // The module of type T, created and inserted when absent (not initialised).
    template <class T>
    static std::shared_ptr<T> GetModule() {
        static_assert(std::is_base_of_v<GameFrameModule, T>, "a module derives from GameFrameModule");
        const Engine::TypeInfo& info = ModuleType(typeid(T));
        if (auto existing = Find(info.type)) return std::static_pointer_cast<T>(existing);
        std::shared_ptr<T> created;
        if (info.create) created = std::static_pointer_cast<T>(info.create());
        if (!created) throw std::runtime_error("Can not create module '" + info.fullName + "'.");
        Insert(created, info);
        return created;
    }

    // The module of type T, or null; never creates.
    template <class T>
    static std::shared_ptr<T> HaveModule() {
        static_assert(std::is_base_of_v<GameFrameModule, T>, "a module derives from GameFrameModule");
        const Engine::TypeInfo& info = ModuleType(typeid(T));
        return std::static_pointer_cast<T>(Find(info.type));
    }

    // Removes the module of type T and shuts it down; nothing when absent.
    template <class T>
    static void ShutdownModule() {
        static_assert(std::is_base_of_v<GameFrameModule, T>, "a module derives from GameFrameModule");
        const Engine::TypeInfo& info = ModuleType(typeid(T));
        if (auto module = Remove(info.type)) module->Shutdown();
    }

    // The module registered under a full type name, created when absent.
    static std::shared_ptr<GameFrameModule> GetModule(const std::string& fullTypeName);

    // A snapshot of every registered module in list order.
    static std::queue<std::shared_ptr<GameFrameModule>> GetAllModule();

    // Stores the callback as the module's InitCallback, then calls its Init with the
    // arguments (also when the module is already initialised).
    static void Initialize(const std::shared_ptr<GameFrameModule>& module, std::function<void()> callback,
                           const ObjectArray& args = {});

    // Sets the process culture, starts every module (head to tail), then marks the
    // registry started.
    static void Start();
    // Once started: every module's Update, head to tail, initialised or not.
    static void Update(float elapseSeconds, float realElapseSeconds);
    static void LateUpdate();
    // Once started and while the old resource path is on: ticks ResourcesModule
    // (creating it when absent).
    static void ResourcesModuleUpdate(float elapseSeconds, float realElapseSeconds);
    // Shuts the initialised modules down from the tail to the head (the others get
    // a warning line), empties the registry and runs the shutdown steps (the input
    // listeners, the permission requests and the config reader's JSON switch are
    // reset there), then disposableActions. The started flag stays.
    static void Shutdown();

    // Installs a step that Shutdown runs after the modules are gone; the folders
    // above the registry install theirs when they register. Installing a step of a
    // name already present replaces it, so a folder may register more than once.
    // Steps run in the order of their first installation.
    static void SetShutdownStep(const std::string& name, std::function<void()> step);

    static bool IsStarted() { return isStarted_; }

    // ---- pause, hand-over between games, home screen and common settings
    // (GameFrameHooks carries what they need of the folders above).
    static constexpr const char* kLoadSceneName = "GameFrameworkLoad";
    static constexpr int DefaultScreenDpi = 96;
    // Sets the time scale (0 pausing, 1 resuming) when asked, then, once the
    // lifecycle object is initialised, its pause with the source ActiveTriggerPause.
    static void PauseGame(bool pause, bool setTimeScale);
    static bool IsPauseGame();
    // After the fade: keeps a non-empty menu scene, "ReadyExitGame", hides the
    // banner, clears IsGoGameMenu, chooses the app and loads the load scene.
    static void StartGame(const std::string& appName, const std::string& gameMenuSceneName);
    // Engine type 1 (this engine) is refused with an error line; any other records
    // the other engine's game and loads the load scene at once.
    static void StartOtherEngineGame(int engineType, const std::string& gameName);
    // After the fade: back to the menu ("0" when the platform's game home runs on
    // this engine, else "-1").
    static void BackToGameGameMenu();
    // Counts the entry and hands the count and the scaled time to the permission
    // trigger; then the platform's update dialog.
    static void EnterHomeUI();
    // The settings a game start applies (see GameFrameEntryGames.cpp).
    static void CommonSettings();
    static inline std::string GameMenuSceneName;
    static inline bool IsGoGameMenu = false;
    static inline int HomeEntryCount = 0;

    // Public hooks for games; the framework itself does not use them.
    static inline std::string CurrAppName;
    static inline DelegateList<void()> disposableActions;

    // Empties the registry and clears the started flag; the shutdown steps stay
    // (tests only).
    static void ResetForTests();

private:
    // The registered module type of a type (step 1); throws with the registry's texts.
    static const Engine::TypeInfo& ModuleType(std::type_index type);
    static std::shared_ptr<GameFrameModule> Find(std::type_index exactType);
    static void Insert(const std::shared_ptr<GameFrameModule>& module, const Engine::TypeInfo& info);
    static std::shared_ptr<GameFrameModule> Remove(std::type_index exactType);

    // While a walk over the list runs, removed entries are set to null and erased
    // when the outermost walk ends, so that a module may add or remove modules
    // from its own Start, Update or Shutdown.
    struct WalkScope {
        WalkScope();
        ~WalkScope();
    };

    static inline std::list<std::shared_ptr<GameFrameModule>> modules_;
    static inline int walkDepth_ = 0;
    static inline bool hasHoles_ = false;
    static inline bool isStarted_ = false;
    static inline std::vector<std::pair<std::string, std::function<void()>>> shutdownSteps_;
};

}  // namespace GameFramework
