#pragma once
// The in-level screen: the level label and the settings button, which pauses the
// running level and opens the settings popup.
#include "platform/Button.h"
#include "platform/UI.h"
#include "ui/window/BaseUI.h"

namespace GameFramework::MineGame::MainMenu {

class GameUI : public BaseUI {
public:
    GameUI();

    Engine::Ref<Engine::Button> btn_Setting;
    Engine::Ref<Engine::Text> txt_LevelInfo;

    void InitializeComponent() override;
    void Awake() override;
    // Once the window has its object: the label of the current level and the
    // settings button shown.
    void Refresh() override;

    // Show or hide the settings button.
    void ShowSettingBtnStatus();
    void CloseSettingBtnStatus();

private:
    void OnSetting();
};

}  // namespace GameFramework::MineGame::MainMenu
