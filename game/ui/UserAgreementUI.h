#pragma once
// The agreement page: the user agreement or the privacy text, chosen by the first
// opening argument (true: the user agreement), and a back button. Nothing in the
// game opens it.
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "ui/window/BaseUI.h"

namespace GameFramework::MineGame::MainMenu {

class UserAgreementUI : public BaseUI {
public:
    UserAgreementUI();

    Engine::Ref<Engine::Button> backBtn;
    Engine::Ref<Engine::GameObject> userAgreement;
    Engine::Ref<Engine::GameObject> privacy;
    // The first opening argument: true shows the user agreement, false the privacy text.
    bool isUserAgreement = false;

    void InitializeComponent() override;
    void Awake() override;
};

}  // namespace GameFramework::MineGame::MainMenu
