/*
 * Drives the reward panel from the state IDFAHelper holds. Start computes that state, wires both
 * buttons and draws the panel; Update then polls until the state is ReceiveAward. A press and the
 * automatic path both end in OnClickReceive, which collects, redraws and calls back in that order.
 */
#include "ui/sdk/IDFAQorv.h"

#include "platform/Time.h"
#include "ui/widgets/UIExtension.h"

namespace GameFramework {
namespace {

void Show(Engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

Engine::GameObject* ObjectOf(const Engine::Ref<Engine::Button>& button) {
    Engine::Button* b = button.get();
    return b ? b->gameObject() : nullptr;
}

}  // namespace

void IDFAQorv::Start() {
    startState = IDFAHelper::UpdateState();
    nextCheckTime = Engine::Time::time();
    const Engine::Ref<IDFAQorv> self(this);
    if (Engine::Button* open = btnOpenIDFA.get())
        UIExtension::AddClick(open, [self] {
            if (IDFAQorv* panel = self.get()) panel->OnClickOpen();
        });
    if (Engine::Button* receive = btnReceiveAward.get())
        UIExtension::AddClick(receive, [self] {
            if (IDFAQorv* panel = self.get()) panel->OnClickReceive();
        });
    RefreshPanel();
}

void IDFAQorv::Update() {
    if (IDFAHelper::State == IDFAEntryState::ReceiveAward) return;
    if (Engine::Time::time() <= nextCheckTime) return;
    // Steps from the due time, not from now, so a stall is caught up one check a frame: due at 10
    // with the clock at 13.5, four checks run on successive frames before 14 is the next due time.
    nextCheckTime += 1;
    IDFAHelper::UpdateState();
    // startState keeps the value from Start, so a panel that opened on the receive button still
    // waits for a press.
    if (startState == IDFAEntryState::NoOpenIDFA && IDFAHelper::State == IDFAEntryState::NoReceiveAward) {
        IDFAHelper::MarkOpened();
        OnClickReceive();
    }
}

void IDFAQorv::OnClickOpen() { IDFAHelper::ClickOpen(); }

void IDFAQorv::OnClickReceive() {
    IDFAHelper::ReceiveAward();
    RefreshPanel();
    if (ReceiveAwardCallBack) ReceiveAwardCallBack();
}

void IDFAQorv::RefreshPanel() {
    Show(ObjectOf(btnOpenIDFA), false);
    Show(ObjectOf(btnReceiveAward), false);
    Show(objReceiveTips.get(), false);
    switch (IDFAHelper::State) {
        case IDFAEntryState::ReceiveAward: Show(objReceiveTips.get(), true); break;
        case IDFAEntryState::NoReceiveAward: Show(ObjectOf(btnReceiveAward), true); break;
        case IDFAEntryState::NoOpenIDFA: Show(ObjectOf(btnOpenIDFA), true); break;
        case IDFAEntryState::NoIDFA: break;
    }
}

}  // namespace GameFramework
