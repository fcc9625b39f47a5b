/*
 * Keeps the level number, the status and the saved progress in step. StartGame derives the number
 * from the highest saved win, loads the scene and hands over to the GameController that registered
 * itself there; GameSuccess raises and saves the progress that the next StartGame reads.
 * ReStartGame reuses the loaded scene and leaves number and status as they are.
 */
#include "game/level/LevelController.h"

#include <algorithm>
#include <string>

#include "ads_analytics/AdsManager.h"
#include "ads_analytics/ReportManager.h"
#include "core/log/CLog.h"
#include "core/registry/GameFrameEntry.h"
#include "data/models/DataManagerPool.h"
#include "game/config/ConfigMgr.h"
#include "game/level/GameController.h"
#include "platform/Log.h"
#include "resources/queued/ResLoadHelper.h"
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
    // Derived from the save, so it replaces a number set by the debugger's jump: 7 saved gives
    // level 8, no model gives level 1.
    CurLevelId = (levelManager ? levelManager->levelUserData.levelId : 0) + 1;
    ResLoadHelper::LoadScene(kLevelScene, [](const std::shared_ptr<ResourcesInfo>&) {
        // The new scene's controller made itself the instance when it was created.
        if (GameController* controller = GameController::Instance)
            controller->StartGame();
        else
            CLog::Error(std::string("关卡场景中没有GameController：") + kLevelScene);
    });
}

void LevelController::ReStartGame() {
    if (GameController* controller = GameController::Instance)
        controller->StartGame();
    else
        Engine::Debug::LogWarning("重新开始关卡失败：关卡场景未加载");
}

void LevelController::ExitGame() {
    gameStatus = GameStatus::Normal;
    if (auto ui = GameFrameEntry::HaveModule<UIModule>()) ui->CloseForName(kGameUI);
}

void LevelController::GameSuccess() {
    gameStatus = GameStatus::GameOver;
    if (levelManager) {
        // Winning a lower level again does not lower the progress: level 3 won with 7 saved keeps
        // 7.
        levelManager->levelUserData.levelId = std::max(levelManager->levelUserData.levelId, CurLevelId);
        // A win is kept at once, not only at the next focus loss or quit.
        levelManager->OnSave();
    }
    if (ReportManager* report = ReportManager::Instance()) {
        auto record = report->GetNewReportJsonData<JsonProperties::game_complete>(true);
        record->mode_level = CurLevelId;
        report->NewReportGameComplete(record.get(), 0);
    }
    const auto& setting = ConfigMgr::Instance().settingConfig;
    // The return skips only the advert; progress and report are already done.
    if (!setting) {
        CLog::Warning("没有SettingConfig行，不显示插屏广告");
        return;
    }
    if (CurLevelId >= setting->InterstLevel) {
        if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstNew("GameSuccess", true);
        // Set even when no AdsManager was there to show the advert.
        interstitialCooldown = static_cast<float>(setting->InterstColdTime);
    }
}

}  // namespace GameFramework::MineGame
