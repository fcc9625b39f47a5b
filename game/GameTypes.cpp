#include "game/GameTypes.h"

#include "game/MineGameMain.h"
#include "game/config/ConfigMgr.h"
#include "platform/TypeRegistry.h"

namespace GameFramework {

void RegisterGameTypes() {
    Engine::TypeRegistry::Register<MineGame::MineGameMain, Engine::Behaviour, Engine::Component, Engine::Object>(
        "GameFramework.MineGame.MineGameMain");
}

void GameTypes::ResetForTests() { MineGame::ConfigMgr::ResetForTests(); }

}  // namespace GameFramework
