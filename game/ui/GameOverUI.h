#pragma once
// The level-end screen: the level label and the restart, next-level, back-home and
// share buttons. Nothing in the game opens it.
#include "platform/Button.h"
#include "platform/UI.h"
#include "ui/window/BaseUI.h"

namespace GameFramework::MineGame::MainMenu {

class GameOverUI : public BaseUI {
public:
    GameOverUI();

    Engine::Ref<Engine::Text> txt_GameOver;
    Engine::Ref<Engine::Button> btn_ReStartGame;
    Engine::Ref<Engine::Button> btn_StartNextGame;
    Engine::Ref<Engine::Button> btn_BackHome;
    Engine::Ref<Engine::Button> btn_Share;
    Engine::Ref<Engine::Text> txt_LevelInfo;

    void InitializeComponent() override;
    void Awake() override;

private:
    void OnReStartGame();
    void OnStartNextGame();
    void OnBackHome();
};

}  // namespace GameFramework::MineGame::MainMenu
