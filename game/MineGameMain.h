#pragma once
// The entry component of the game scene "MineGameMain". At its creation it sets
// the engine's physics and quality defaults and registers the framework's twelve
// modules; from its first frame it starts their initialisations one per frame,
// then loads the layer table and the config bundle, starts the game logic (the
// tables handed on, the procedures and controllers registered) and from then on
// ticks every module each frame. It saves the player's data when the app loses
// focus or quits, and runs the game's side of the exit on "ExitGame". Main
// thread only.
#include <memory>
#include <queue>
#include <string>

#include "core/events/ObjectArray.h"
#include "core/settings/LangTypes.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"

namespace GameFramework {
class GameFrameModule;
class ResourcesInfo;
}  // namespace GameFramework

namespace GameFramework::MineGame {

class MineGameMain : public Engine::Cloneable<MineGameMain> {
public:
    static constexpr const char* kConfigBundle = "data/config";
    static constexpr const char* kLayerTable = "data/LayerCollisionMatrix.bytes";

    // Authored in the scene.
    std::string AppName;
    int gameId = 0;
    LocalELangLibrary langLibrary = LocalELangLibrary::ZH_CN;
    ELangType appDefaultLangType = ELangType::ZH_CN;

    // True from the first showing of the home screen until the exit handler ran.
    static inline bool EnterGame = false;

    bool isModuleInitRunning = false;
    bool isModuleInitDone = false;
    std::queue<std::shared_ptr<GameFrameModule>> moduleQueue;
    bool isConfigLoaded = false;
    bool isLogicStarted = false;
    bool isExited = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationQuit() override;

    // The layer table's text: items joined by "_", each two layer numbers joined by
    // "," whose collisions are switched off. Empty items and items of one field are
    // skipped, a number that does not parse counts as 0; an item naming a layer
    // outside 0..31 is skipped with a warning.
    static void ApplyLayerCollisionPairs(const std::string& text);

    // The table hand-overs at game start, each in table order: the texts to the
    // language module (the five shipped languages), the sounds to the audio manager
    // (volume in percent as a fraction), the effects to the effect module.
    static void InitLanguageTable();
    static void InitAudioTable();
    static void InitEffectTable();

    static void ResetForTests() { EnterGame = false; }

private:
    void ApplyPhysicsAndQuality();
    void RegisterModules();
    void StartModule(std::shared_ptr<GameFrameModule> module);
    void InitNextModule();
    void OnModuleInitDone() { isModuleInitDone = true; }
    void OnModulesInitialized();
    void LoadLayerCollisionMatrix();
    void OnLoadingOpened();
    void OnConfigLoaded(const std::shared_ptr<ResourcesInfo>& bundle);
    void StartGameLogic();
    void ApplyGameStartSettings();
    void RegisterProcedures();
    void RegisterControllers();
    void SaveAll();
    void OnGameExit(ObjectArray* args);
};

BOOST_DESCRIBE_STRUCT(MineGameMain, (), (AppName, gameId, langLibrary, appDefaultLangType))

}  // namespace GameFramework::MineGame
