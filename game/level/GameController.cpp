/*
 * Runs a level inside its scene: empties the root, reports the start, requests the template for
 * the current level number and adds the drag controller once the load calls back. LevelController
 * supplies that number and calls StartGame after its scene load; the win coroutine calls it back,
 * first to book the win and last to start the next level. The load callback and the coroutine hold
 * a Ref and resolve it again after each wait, since the controller may be gone by then.
 */
#include "game/level/GameController.h"

#include <string>

#include "ads_analytics/ReportManager.h"
#include "core/log/CLog.h"
#include "core/registry/GameFrameEntry.h"
#include "game/config/ConfigMgr.h"
#include "game/drag/DragController.h"
#include "game/level/LevelController.h"
#include "game/process/ProcessControl.h"
#include "game/ui/GameUI.h"
#include "game/ui/MainUI.h"
#include "platform/Animation.h"
#include "platform/Routine.h"
#include "resources/queued/ResLoadHelper.h"
#include "resources/queued/ResourcesInfo.h"
#include "ui/window/UIModule.h"

namespace GameFramework::MineGame {

namespace GameControllerDetail {

constexpr int kWinSound = 1004;

Engine::Routine WinSequence(Engine::Ref<GameController> self) {
    // Comes first because it raises the saved level, from which the StartGame at the end derives
    // the next one: winning level 5 saves 5, so level 6 follows.
    LevelController::I()->GameSuccess();
    if (auto ui = GameFrameEntry::HaveModule<UIModule>())
        if (auto game = ui->GetUI<MainMenu::GameUI>()) game->CloseSettingBtnStatus();
    if (GameController* c = self.get())
        if (Engine::Animation* a = c->animation.get()) a->setEnabled(true);
    co_await Engine::WaitForSeconds{0.5f};
    AudioController::I()->PlayUISound(kWinSound, AudioCompositeType::Parallel);
    if (GameController* c = self.get()) {
        if (Engine::Animation* a = c->animation.get()) a->Play();
        if (Engine::GameObject* e = c->effect.get()) e->SetActive(true);
    }
    co_await Engine::WaitForSeconds{1.5f};
    if (GameController* c = self.get()) {
        if (Engine::Animation* a = c->animation.get()) a->setEnabled(false);
        if (Engine::GameObject* e = c->effect.get()) e->SetActive(false);
    }
    // Outside the check on self, so the next level starts even when this controller is gone.
    LevelController::I()->StartGame();
}

}  // namespace GameControllerDetail

void GameController::Awake() { Instance = this; }

void GameController::OnDestroy() {
    // A newer controller may already have registered itself; its pointer must survive the end of
    // the old one.
    if (Instance == this) Instance = nullptr;
}

void GameController::StartGame() {
    if (Engine::Transform* root = LevelRoot.get()) {
        // Ends only because DestroyImmediate takes the child off the root at once; a deferred
        // destroy would leave childCount unchanged.
        while (root->childCount() > 0) {
            Engine::GameObject* child = root->GetChild(0)->gameObject();
            child->SetActive(false);
            Engine::Object::DestroyImmediate(child);
        }
    }
    // It pointed into the level just destroyed, and stays null until the new template has loaded.
    currentDrag = nullptr;
    const int level = LevelController::I()->CurLevelId;
    if (ReportManager* report = ReportManager::Instance()) {
        auto record = report->GetNewReportJsonData<JsonProperties::game_start>(true);
        record->mode_level = level;
        report->NewReportGameStart(record.get(), 0);
    }
    // False means the level was given up for the home screen, so the in-level screen must not open
    // over it.
    if (!LoadLevelPrefab()) return;
    auto ui = GameFrameEntry::HaveModule<UIModule>();
    if (!ui) return;
    if (auto game = ui->GetUI<MainMenu::GameUI>())
        game->Refresh();
    else
        ui->Show<MainMenu::GameUI>();
}

bool GameController::LoadLevelPrefab() {
    const auto& rows = ConfigMgr::Instance().dicLevel;
    const int level = LevelController::I()->CurLevelId;
    const int n = static_cast<int>(rows.size());
    // Levels past the table wrap round, which needs keys 1 to n without gaps: with 20 rows, level
    // 20 uses key 20 and level 21 uses key 1.
    const int key = n > 0 ? ((level - 1) % n) + 1 : 0;
    const LevelConfig* row = n > 0 ? rows.Find(ConfigKey(key)) : nullptr;
    if (!row) {
        // Nothing to play: back to the home screen.
        CLog::Error("关卡配置中没有关卡[" + std::to_string(level) + "]对应的行(key=" + std::to_string(key) + ")");
        LevelController* levels = LevelController::I();
        levels->gameStatus = GameStatus::Normal;
        if (auto ui = GameFrameEntry::HaveModule<UIModule>()) {
            ui->Close<MainMenu::GameUI>();
            ui->Show<MainMenu::MainUI>();
        }
        return false;
    }
    Engine::Ref<GameController> self(this);
    ResLoadHelper::LoadPrefab(row->levelName, [self](const std::shared_ptr<ResourcesInfo>& asset) {
        if (GameController* c = self.get()) c->OnLevelPrefabLoaded(asset);
    });
    return true;
}

void GameController::OnLevelPrefabLoaded(const std::shared_ptr<ResourcesInfo>& asset) {
    const auto templ = asset ? std::dynamic_pointer_cast<Engine::GameObject>(asset->mainObject()) : nullptr;
    // A null asset and a main object of another type both end here, with the root left empty.
    if (!templ) {
        CLog::Error("关卡模板未能加载");
        return;
    }
    Engine::GameObject* level = Engine::GameObject::Instantiate(templ.get(), LevelRoot.get());
    level->transform()->setLocalPosition(Engine::Vector3(0, 0, 0));
    level->transform()->setLocalRotation(Engine::Quaternion::identity());
    level->SetActive(true);
    currentDrag = level->AddComponent<DragController>();
}

void GameController::PlayWinSequence() {
    StartCoroutine(GameControllerDetail::WinSequence(Engine::Ref<GameController>(this)));
}

}  // namespace GameFramework::MineGame
