#pragma once
// The first level's finger guide: a finger that moves from its start to the end
// point again and again, and the guide text placed between its authored place and
// the top of the window.
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "ui/window/BaseUI.h"

namespace GameFramework::MineGame::MainMenu {

class GuildUI : public BaseUI {
public:
    // Seconds of one move of the finger.
    static constexpr float kFingerMoveSeconds = 1.5f;

    GuildUI();

    Engine::Ref<Engine::Image> finger;
    Engine::Ref<Engine::GameObject> startPoint;
    Engine::Ref<Engine::GameObject> endPoint;
    Engine::Ref<Engine::Text> txt_Guild;
    Engine::Tween fingerTween;

    void InitializeComponent() override;
    // Places the text and starts the finger's endless move.
    void Awake() override;
    // Stops the finger and hides it.
    void HideFinger();
    void Dispose() override;
};

}  // namespace GameFramework::MineGame::MainMenu
