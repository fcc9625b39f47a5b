#include "game/GameTypes.h"

#include "game/MineGameMain.h"
#include "game/config/ConfigMgr.h"
#include "game/level/LevelController.h"
#include "game/level/LevelManager.h"
#include "game/procedure/GameProcedures.h"
#include "game/process/ProcessControl.h"
#include "data/models/ModelRegister.h"
#include "platform/TypeRegistry.h"

namespace GameFramework {

void RegisterGameTypes() {
    Engine::TypeRegistry::Register<MineGame::MineGameMain, Engine::Behaviour, Engine::Component, Engine::Object>(
        "GameFramework.MineGame.MineGameMain");
    Engine::TypeRegistry::Register<MineGame::GlobalDebug, Engine::Behaviour, Engine::Component, Engine::Object>(
        "GameFramework.MineGame.GlobalDebug");
    Engine::RegisterFields<MineGame::MineGameMain>();
    Engine::TypeRegistry::Register<MineGame::ProcedurePreLoad, ProcedureBase>("GameFramework.MineGame.ProcedurePreLoad");
    Engine::TypeRegistry::Register<MineGame::ProcedureStarGame, ProcedureBase>("GameFramework.MineGame.ProcedureStarGame");
    Engine::TypeRegistry::Register<MineGame::ProcedureExitGame, ProcedureBase>("GameFramework.MineGame.ProcedureExitGame");
    RegisterGameModels();
}

void RegisterGameModels() { ModelRegister::Register<MineGame::LevelManager>(MineGame::kGameName); }

void GameTypes::ResetForTests() {
    MineGame::MineGameMain::ResetForTests();
    MineGame::ConfigMgr::ResetForTests();
    MineGame::LevelController::ResetForTests();
    MineGame::ProcessControl::ResetForTests();
    MineGame::AudioController::ResetForTests();
}

}  // namespace GameFramework
