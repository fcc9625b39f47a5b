#pragma once
// The home screen: the game's logo, the start and settings buttons and the two
// agreement buttons with the once-only tip beside them. While it is open the
// banner advert is hidden.
#include "platform/Button.h"
#include "platform/UI.h"
#include "ui/window/BaseUI.h"

namespace GameFramework::MineGame::MainMenu {

class MainUI : public BaseUI {
public:
    MainUI();

    Engine::Ref<Engine::Text> txt_Logo;
    Engine::Ref<Engine::Button> btn_StartGame;
    Engine::Ref<Engine::Button> btn_Setting;
    Engine::Ref<Engine::Button> btnUserDeal;
    Engine::Ref<Engine::Image> imgOnceTip;
    Engine::Ref<Engine::Button> btnPivacy;
    Engine::Ref<Engine::Button> btnArticle;

    void InitializeComponent() override;
    // Hides the banner and binds the buttons.
    void Awake() override;
    // The tip shows until either agreement button has been pressed once.
    void Refresh() override;
    // Shows the banner again.
    void Dispose() override;

private:
    void OnStartGame();
    void OnSetting();
    void OnAgreement();
};

}  // namespace GameFramework::MineGame::MainMenu
