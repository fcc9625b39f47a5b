#include "game/level/LevelController.h"

#include "core/registry/GameFrameEntry.h"
#include "data/models/DataManagerPool.h"
#include "platform/Log.h"
#include "ui/window/UIModule.h"

namespace GameFramework::MineGame {

void LevelController::OnInit() {
    levelManager = DataManagerPool::Instance().GetModel<LevelManager>();
    gameStatus = GameStatus::Normal;
}

void LevelController::OnDispose() {
    activeUpdate_ = false;
    ForgetInstance();
}

void LevelController::StartGame() {
    gameStatus = GameStatus::GameStart;
    CurLevelId = (levelManager ? levelManager->levelUserData.levelId : 0) + 1;
}

void LevelController::ReStartGame() {
    Engine::Debug::LogWarning("重新开始关卡失败：关卡场景未加载");
}

void LevelController::ExitGame() {
    gameStatus = GameStatus::Normal;
    if (auto ui = GameFrameEntry::HaveModule<UIModule>()) ui->CloseForName(kGameUI);
}

}  // namespace GameFramework::MineGame
