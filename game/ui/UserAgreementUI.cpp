/*
 * Shows one of two agreement pages and closes itself from the back button.
 */
#include "game/ui/UserAgreementUI.h"

#include "game/ui/MainMenuCommon.h"
#include "ui/widgets/UIExtension.h"

namespace GameFramework::MineGame::MainMenu {

UserAgreementUI::UserAgreementUI() {
    UINode = EUINode::UIAlert;
    OpenAnim = EUIAnim::None;
    CloseAnim = EUIAnim::None;
}

void UserAgreementUI::InitializeComponent() {
    backBtn = Outlet<Engine::Button>(*this, "backBtn");
    userAgreement = Get("userAgreement");
    privacy = Get("privacy");
}

void UserAgreementUI::Awake() {
    UIExtension::AddClick(backBtn.get(), [this] { CloseSelf(); });
    // Read at opening and kept in the member. The choice is made once here, so a different page
    // needs a new opening with another argument.
    isUserAgreement = GetArg<bool>(0);
    // Only the chosen page is shown; the other keeps its authored state.
    if (isUserAgreement)
        SetShown(userAgreement, true);
    else
        SetShown(privacy, true);
}

}  // namespace GameFramework::MineGame::MainMenu
