/*
 * Makes the game's types findable by a full-name string, which is how the scene and the UI
 * templates refer to them, and gathers the test resets of the game's global state.
 * RegisterGameTypes runs the platform's registrations for meshes, physics and animation first,
 * then adds the game's components, procedures and windows, and ends with the player data models.
 * RegisterGameModels can also be called alone, since ResetForTests does not call it.
 */
#include "game/GameTypes.h"

#include "game/MineGameMain.h"
#include "game/config/ConfigMgr.h"
#include "game/drag/BlockDrag.h"
#include "game/drag/DragController.h"
#include "game/drag/MeshAnima.h"
#include "game/level/GameController.h"
#include "game/level/LevelController.h"
#include "game/level/LevelManager.h"
#include "game/procedure/GameProcedures.h"
#include "game/process/ProcessControl.h"
#include "game/ui/GameOverUI.h"
#include "game/ui/GameUI.h"
#include "game/ui/GuildUI.h"
#include "game/ui/MainUI.h"
#include "game/ui/SettingUI.h"
#include "game/ui/UserAgreementUI.h"
#include "data/models/ModelRegister.h"
#include "platform/Animation.h"
#include "platform/Camera.h"
#include "platform/Mesh.h"
#include "platform/Physics.h"
#include "platform/TypeRegistry.h"

namespace GameFramework {

void RegisterGameTypes() {
    // The stand-in's components that level content carries: meshes, colliders and the
    // celebration animation.
    Engine::RegisterMeshTypes();
    Engine::RegisterPhysicsTypes();
    Engine::RegisterAnimationTypes();
    // The template arguments after the type are its base classes, and the string is the lookup
    // name. The string does not follow a rename of the C++ class, so it has to stay equal to the
    // name used in the content.
    Engine::TypeRegistry::Register<MineGame::MineGameMain, Engine::Behaviour, Engine::Component, Engine::Object>(
        "GameFramework.MineGame.MineGameMain");
    Engine::TypeRegistry::Register<MineGame::GlobalDebug, Engine::Behaviour, Engine::Component, Engine::Object>(
        "GameFramework.MineGame.GlobalDebug");
    // Of the game's own components, this one and GameController also get their fields registered.
    // For MineGameMain they are the ones its header describes, such as AppName, which Awake reads.
    Engine::RegisterFields<MineGame::MineGameMain>();
    // The level scene's controller and the level's own components.
    Engine::TypeRegistry::Register<MineGame::GameController, Engine::Behaviour, Engine::Component, Engine::Object>(
        "GameFramework.MineGame.GameController");
    Engine::RegisterFields<MineGame::GameController>();
    Engine::TypeRegistry::Register<MineGame::DragController, Engine::Behaviour, Engine::Component, Engine::Object>(
        "GameFramework.MineGame.DragController");
    Engine::TypeRegistry::Register<MineGame::BlockDrag, Engine::Behaviour, Engine::Component, Engine::Object>(
        "GameFramework.MineGame.BlockDrag");
    Engine::TypeRegistry::Register<MineGame::MeshAnima, Engine::Behaviour, Engine::Component, Engine::Object>(
        "GameFramework.MineGame.MeshAnima");
    Engine::TypeRegistry::Register<MineGame::ProcedurePreLoad, ProcedureBase>("GameFramework.MineGame.ProcedurePreLoad");
    Engine::TypeRegistry::Register<MineGame::ProcedureStarGame, ProcedureBase>("GameFramework.MineGame.ProcedureStarGame");
    Engine::TypeRegistry::Register<MineGame::ProcedureExitGame, ProcedureBase>("GameFramework.MineGame.ProcedureExitGame");
    // The game's windows; their templates lie under "UI/MainMenu/".
    using namespace MineGame::MainMenu;
    Engine::TypeRegistry::Register<MainUI, BaseUI>("GameFramework.MineGame.MainMenu.MainUI");
    Engine::TypeRegistry::Register<GameUI, BaseUI>("GameFramework.MineGame.MainMenu.GameUI");
    Engine::TypeRegistry::Register<SettingUI, BaseUI>("GameFramework.MineGame.MainMenu.SettingUI");
    Engine::TypeRegistry::Register<GuildUI, BaseUI>("GameFramework.MineGame.MainMenu.GuildUI");
    Engine::TypeRegistry::Register<GameOverUI, BaseUI>("GameFramework.MineGame.MainMenu.GameOverUI");
    Engine::TypeRegistry::Register<UserAgreementUI, BaseUI>("GameFramework.MineGame.MainMenu.UserAgreementUI");
    RegisterGameModels();
}

void RegisterGameModels() { ModelRegister::Register<MineGame::LevelManager>(MineGame::kGameName); }

// ConfigMgr's reset destroys its instance, so a reference taken from ConfigMgr::Instance() before
// this call must not be used after it.
void GameTypes::ResetForTests() {
    MineGame::MineGameMain::ResetForTests();
    MineGame::GameController::ResetForTests();
    MineGame::ConfigMgr::ResetForTests();
    MineGame::LevelController::ResetForTests();
    MineGame::ProcessControl::ResetForTests();
    MineGame::AudioController::ResetForTests();
}

}  // namespace GameFramework
