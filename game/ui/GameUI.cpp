/*
 * Shows the level number and the settings button during play. InitializeComponent binds the
 * outlets that Awake and Refresh use; GameController calls Refresh when a level starts with this
 * window open, and its win sequence hides the button until the next Refresh.
 */
#include "game/ui/GameUI.h"

#include <string>

#include "game/level/LevelController.h"
#include "game/ui/MainMenuCommon.h"
#include "game/ui/SettingUI.h"
#include "ui/widgets/UIExtension.h"
#include "ui/window/UIModule.h"

namespace GameFramework::MineGame::MainMenu {

GameUI::GameUI() {
    UINode = EUINode::UIWindow;
    OpenAnim = EUIAnim::FadeIn;
    CloseAnim = EUIAnim::FadeOut;
}

void GameUI::InitializeComponent() {
    btn_Setting = Outlet<Engine::Button>(*this, "btn_Setting");
    txt_LevelInfo = Outlet<Engine::Text>(*this, "txt_LevelInfo");
}

void GameUI::Awake() {
    UIExtension::AddClick(btn_Setting.get(), [this] { OnSetting(); });
    Refresh();
}

void GameUI::Refresh() {
    // May be called before the window's object exists; Awake calls it again later.
    if (!isInstance || !gameObject) return;
    if (Engine::Text* label = txt_LevelInfo.get()) label->text = "level " + std::to_string(LevelController::I()->CurLevelId);
    ShowSettingBtnStatus();
}

void GameUI::ShowSettingBtnStatus() { SetShown(btn_Setting, true); }

void GameUI::CloseSettingBtnStatus() { SetShown(btn_Setting, false); }

void GameUI::OnSetting() {
    LevelController* level = LevelController::I();
    // Turns down paused and won levels, so the popup opens neither twice nor during the win
    // sequence.
    if (level->gameStatus != GameStatus::GameStart) return;
    level->gameStatus = GameStatus::GamePause;
    PlayClickSound();
    UIModule::Get()->Show<SettingUI>();
}

}  // namespace GameFramework::MineGame::MainMenu
