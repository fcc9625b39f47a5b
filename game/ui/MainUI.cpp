/*
 * Drives the home screen, from binding its buttons to handing over to the level. The banner is
 * closed in Awake and shown again in Dispose, so the two calls form a pair around the window's
 * life. The tip depends on one stored flag, which the agreement buttons set and Refresh reads.
 */
#include "game/ui/MainUI.h"

#include "data/userdata/GlobalData.h"
#include "game/level/LevelController.h"
#include "game/ui/GameUI.h"
#include "game/ui/MainMenuCommon.h"
#include "game/ui/SettingUI.h"
#include "sdk/AppUserManager.h"
#include "sdk/SDKExtension.h"
#include "ui/widgets/UIExtension.h"
#include "ui/window/UIModule.h"

namespace GameFramework::MineGame::MainMenu {

MainUI::MainUI() {
    UINode = EUINode::UIAlert;
    OpenAnim = EUIAnim::FadeIn;
    CloseAnim = EUIAnim::FadeOut;
}

void MainUI::InitializeComponent() {
    txt_Logo = Outlet<Engine::Text>(*this, "txt_Logo");
    btn_StartGame = Outlet<Engine::Button>(*this, "btn_StartGame");
    btn_Setting = Outlet<Engine::Button>(*this, "btn_Setting");
    btnUserDeal = Outlet<Engine::Button>(*this, "btnUserDeal");
    imgOnceTip = Outlet<Engine::Image>(*this, "imgOnceTip");
    btnPivacy = Outlet<Engine::Button>(*this, "btnPivacy");
    btnArticle = Outlet<Engine::Button>(*this, "btnArticle");
}

void MainUI::Awake() {
    ProcessControl::I()->CloseBanner();
    UIExtension::AddClick(btn_StartGame.get(), [this] { OnStartGame(); });
    UIExtension::AddClick(btn_Setting.get(), [this] { OnSetting(); });
    UIExtension::AddClick(btnPivacy.get(), [this] { OnAgreement(); });
    UIExtension::AddClick(btnUserDeal.get(), [this] { OnAgreement(); });
    // Both agreement buttons carry two bindings: the click handler above records the press, and
    // the SDK binding attaches the policy or protocol function.
    if (Engine::Button* b = btnPivacy.get()) SDKExtension::BindFunctionBtn(SDKOpenFunction::ShowPolicy, b, ObjectArray{});
    if (Engine::Button* b = btnUserDeal.get())
        SDKExtension::BindFunctionBtn(SDKOpenFunction::ShowUserProtocol, b, ObjectArray{});
}

void MainUI::Refresh() { SetShown(imgOnceTip, GlobalData::ClickUserProtocol() == 0); }

void MainUI::Dispose() {
    ProcessControl::I()->ShowBanner();
    BaseUI::Dispose();
}

void MainUI::OnStartGame() {
    if (AppUserManager* user = AppUserManager::Instance()) user->CloseAntiAddiction();
    PlayClickSound();
    // The level starts before the in-level screen is refreshed or shown, because that screen
    // labels the current level.
    LevelController::I()->StartGame();
    // The window may be gone once it has closed itself: only locals from here on.
    auto module = UIModule::Get();
    CloseSelf();
    // A GameUI that already exists is only refreshed; otherwise a new one is opened.
    if (auto game = module->GetUI<GameUI>())
        game->Refresh();
    else
        module->Show<GameUI>();
}

void MainUI::OnSetting() {
    PlayClickSound();
    UIModule::Get()->Show<SettingUI>();
}

void MainUI::OnAgreement() {
    // Stored first, because Refresh reads the flag back to decide whether the tip shows.
    GlobalData::SetClickUserProtocol(1);
    Refresh();
}

}  // namespace GameFramework::MineGame::MainMenu
