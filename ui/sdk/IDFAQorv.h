#pragma once
// The tracking-permission reward panel: an open button (asks for the permission or
// opens the app's settings page), a receive button and a tip that the reward was
// collected, one of them shown by the flow's state (IDFAHelper). From its first
// frame it checks the state once a second of game time; when tracking becomes
// allowed while it offered the open button it gives the reward without a second
// press. The game sets ReceiveAwardCallBack to hand out its reward.
#include <functional>

#include "platform/Button.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "sdk/IDFAHelper.h"

namespace GameFramework {

class IDFAQorv : public Engine::Cloneable<IDFAQorv> {
public:
    // Set on the panel template.
    Engine::Ref<Engine::Button> btnOpenIDFA;
    Engine::Ref<Engine::Button> btnReceiveAward;
    Engine::Ref<Engine::GameObject> objReceiveTips;
    // Run after the reward was collected; set by the game.
    std::function<void()> ReceiveAwardCallBack;
    // The state computed when the panel started, and when the next check is due
    // (seconds of game time).
    IDFAEntryState startState = IDFAEntryState::NoIDFA;
    double nextCheckTime = 0;

    void Start() override;
    void Update() override;
    void OnClickOpen();
    void OnClickReceive();
    // Shows the element of the current state and hides the others.
    void RefreshPanel();
};

BOOST_DESCRIBE_STRUCT(IDFAQorv, (), (btnOpenIDFA, btnReceiveAward, objReceiveTips))

}  // namespace GameFramework
