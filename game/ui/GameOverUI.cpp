/*
 * Binds the level-end window's outlets by name, fills the label and click handlers in Awake, and
 * passes the restart, next-level and home choices on to LevelController. InitializeComponent has
 * to run before Awake, which uses the references it binds.
 */
#include "game/ui/GameOverUI.h"

#include <string>

#include "game/level/LevelController.h"
#include "game/ui/MainMenuCommon.h"
#include "game/ui/MainUI.h"
#include "sdk/AppUserManager.h"
#include "sdk/SDKExtension.h"
#include "ui/widgets/UIExtension.h"
#include "ui/window/UIModule.h"

namespace GameFramework::MineGame::MainMenu {

GameOverUI::GameOverUI() {
    UINode = EUINode::UIWindow;
    OpenAnim = EUIAnim::FadeIn;
    CloseAnim = EUIAnim::FadeOut;
}

void GameOverUI::InitializeComponent() {
    txt_GameOver = Outlet<Engine::Text>(*this, "txt_GameOver");
    btn_ReStartGame = Outlet<Engine::Button>(*this, "btn_ReStartGame");
    btn_StartNextGame = Outlet<Engine::Button>(*this, "btn_StartNextGame");
    btn_BackHome = Outlet<Engine::Button>(*this, "btn_BackHome");
    btn_Share = Outlet<Engine::Button>(*this, "btn_Share");
    txt_LevelInfo = Outlet<Engine::Text>(*this, "txt_LevelInfo");
}

void GameOverUI::Awake() {
    // Written once, in Awake, so the label keeps the number that was current at that moment.
    if (Engine::Text* label = txt_LevelInfo.get()) label->text = "LEVEL " + std::to_string(LevelController::I()->CurLevelId);
    UIExtension::AddClick(btn_ReStartGame.get(), [this] { OnReStartGame(); });
    UIExtension::AddClick(btn_StartNextGame.get(), [this] { OnStartNextGame(); });
    UIExtension::AddClick(btn_BackHome.get(), [this] { OnBackHome(); });
    UIExtension::AddClick(btn_Share.get(), [] {
        if (AppUserManager* user = AppUserManager::Instance()) user->ShowShare("", "");
    });
    if (Engine::Button* b = btn_Share.get()) SDKExtension::BindFunctionBtn(SDKOpenFunction::ShowShare, b, ObjectArray{});
}

void GameOverUI::OnReStartGame() {
    PlayClickSound();
    LevelController::I()->ReStartGame();
}

void GameOverUI::OnStartNextGame() {
    LevelController* level = LevelController::I();
    // A level is already starting or being played. StartGame sets GameStart at once, so a second
    // press ends here instead of loading the scene again.
    if (level->gameStatus == GameStatus::GameStart) return;
    PlayClickSound();
    CloseSelf();
    level->StartGame();
}

void GameOverUI::OnBackHome() {
    PlayClickSound();
    // Fetched while this window is still open; after CloseSelf only this local is needed to show
    // the home screen.
    auto module = UIModule::Get();
    CloseSelf();
    // Closes the in-level screen as well, before the home screen is shown.
    LevelController::I()->ExitGame();
    module->Show<MainUI>();
}

}  // namespace GameFramework::MineGame::MainMenu
