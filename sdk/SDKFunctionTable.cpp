// The SDK-dependent function table of the SDK manager: binding buttons, the video
// buttons' refresh, the click actions, and the state rules of the SDK layer's own
// facades (the ads folder installs the rules and actions of the ads facade).
#include <algorithm>

#include "core/settings/FrameworkTexts.h"
#include "sdk/AppInfoManager.h"
#include "sdk/AppUserManager.h"
#include "sdk/SDKExtension.h"
#include "sdk/SDKToolManager.h"
#include "sdk/ZelSDKManager.h"

namespace GameFramework {
namespace {

// A rule or action on a facade; closed (or nothing) while the facade does not exist.
template <class Facade, class F>
std::function<bool()> Rule(F f) {
    // The facade is looked up each time the rule runs, not when it is installed, so the table can
    // be filled before the facades exist. The null test stands first in the &&, so f only receives
    // an existing facade.
    return [f] {
        const Facade* facade = Facade::Instance();
        return facade != nullptr && f(*facade);
    };
}

template <class Facade, class F>
std::function<void()> Action(F f) {
    return [f] {
        if (Facade* facade = Facade::Instance()) f(*facade);
    };
}

using Fn = SDKOpenFunction;

}  // namespace

// A state rule decides whether a function is open; an action is what BindFunctionBtn adds to a
// button's click. A function may get only one of them here: IsWifi has just a rule, DrawVideo just
// an action. VideoIsReady gets neither, since ChangeVideoBtnState stores its state directly.
void ZelSDKManager::InstallFunctionTable() {
    SetStateRule(Fn::InstallVersion, Rule<AppInfoManager>([](const AppInfoManager& a) { return a.IsInstallVersion(); }));
    SetStateRule(Fn::FirstStartVer, Rule<AppInfoManager>([](const AppInfoManager& a) { return a.IsFirstStartVer(); }));
    SetStateRule(Fn::IsWifi, Rule<AppInfoManager>([](const AppInfoManager& a) { return a.IsWifi(); }));
    SetStateRule(Fn::isRootSystem, Rule<AppInfoManager>([](const AppInfoManager& a) { return a.IsRootSystem(); }));
    SetStateRule(Fn::ShowMoreGameStatic,
                 Rule<AppInfoManager>([](const AppInfoManager& a) { return a.ShowMoreGameStatic(); }));
    // Open unless the app is under store review.
    SetStateRule(Fn::DesignMode, Rule<AppInfoManager>([](const AppInfoManager& a) { return a.GetDesignModeStatic() == 0; }));
    SetStateRule(Fn::ShowShare, Rule<AppUserManager>([](const AppUserManager& u) { return u.IsShowShare_Override(); }));
    SetStateRule(Fn::ShowLogin, Rule<AppUserManager>([](const AppUserManager& u) { return u.ShowLogin_Override(); }));
    SetStateRule(Fn::ShowFeedback, Rule<AppUserManager>([](const AppUserManager& u) { return u.IsShowFeedback(); }));
    SetStateRule(Fn::GDPRUser, Rule<AppUserManager>([](const AppUserManager& u) {
                     return u.IsRequestLocationInEeaOrUnknownStatic();
                 }));
    SetStateRule(Fn::ShowPolicy, Rule<SDKToolManager>([](const SDKToolManager& t) { return t.IsShowPolicy(); }));
    SetStateRule(Fn::ShowUserProtocol, Rule<SDKToolManager>([](const SDKToolManager& t) { return t.IsShowPolicy(); }));
    SetStateRule(Fn::ShowRealName,
                 Rule<SDKToolManager>([](const SDKToolManager& t) { return t.IsShowRealNameRegistration(); }));
    SetStateRule(Fn::ShowContactInfo,
                 Rule<SDKToolManager>([](const SDKToolManager& t) { return t.IsShowContactInformation(); }));
    SetStateRule(Fn::ShowEvaluate, Rule<AppUserManager>([](const AppUserManager& u) { return u.IsShowEvaluate(); }));
    // Type 0 opens the function; any other type closes it, and so does a missing SDKToolManager.
    SetStateRule(Fn::ShowGameBanHao, Rule<SDKToolManager>([](const SDKToolManager& t) { return t.GetGameBanHaoType() == 0; }));
    SetStateRule(Fn::ShowOppoGameCenter,
                 Rule<SDKToolManager>([](const SDKToolManager& t) { return t.CanShowOppoGameCenterStatic(); }));
    SetStateRule(Fn::PrivacyRecall,
                 Rule<AppInfoManager>([](const AppInfoManager& a) { return a.ShowPrivacyRecallStatic(); }));

    // Wraps a member function as a click action that holds no pointer to the manager. HasInstance
    // is asked at each click, so a button that outlives the manager does nothing instead of
    // calling a member on a missing object.
    const auto on = [](void (ZelSDKManager::*action)()) {
        return std::function<void()>([action] {
            if (HasInstance()) (Instance()->*action)();
        });
    };
    SetFunctionAction(Fn::AdsVideo, on(&ZelSDKManager::AdsVideoFunction));
    SetFunctionAction(Fn::ShowShare, on(&ZelSDKManager::ShowShareFunction));
    SetFunctionAction(Fn::ShowLogin, on(&ZelSDKManager::ShowLoginFunction));
    SetFunctionAction(Fn::ShowFeedback, on(&ZelSDKManager::FeedbackFunction));
    SetFunctionAction(Fn::GDPRUser, on(&ZelSDKManager::GDPRUserFunction));
    SetFunctionAction(Fn::ShowPolicy, on(&ZelSDKManager::ShowPolicyFunction));
    SetFunctionAction(Fn::ShowUserProtocol, on(&ZelSDKManager::ShowUserProtocolFunction));
    SetFunctionAction(Fn::ShowGameBanHao, on(&ZelSDKManager::ShowGameBanHaoFunction));
    SetFunctionAction(Fn::ShowOppoGameCenter, on(&ZelSDKManager::ShowOppoGameCenter));
    SetFunctionAction(Fn::DrawVideo, on(&ZelSDKManager::DrawVideo));
    SetFunctionAction(Fn::PrivacyRecall, on(&ZelSDKManager::OpenPrivacyRecall));
}

// Null buttons are skipped. Nothing here looks for duplicates, so a button passed twice gets the
// listener and the list entry twice: bind each button once per function.
void ZelSDKManager::BindFunctionBtn(SDKOpenFunction function, const std::vector<Engine::Button*>& buttons,
                                    const ObjectArray& /*Args*/) {
    auto& list = dicFunctionBtns[function];
    for (Engine::Button* button : buttons) {
        if (!button) continue;
        // The action is looked up at bind time, so it must be installed before the screens bind: a
        // button bound while its function has no action gets no listener, even if one is installed
        // afterwards.
        auto action = dicFunctionAction.find(function);
        if (action != dicFunctionAction.end() && action->second) button->onClick.AddListener(action->second);
        list.emplace_back(button);
        button->gameObject()->SetActive(SDKExtension::IsOpen(function, false));
    }
    // Buttons destroyed since the last bind are still in the list; pruning at every bind keeps
    // dead entries from piling up.
    CheckNull(function);
}

void ZelSDKManager::CheckNull(SDKOpenFunction function) {
    auto it = dicFunctionBtns.find(function);
    if (it == dicFunctionBtns.end()) return;
    auto& list = it->second;
    // Runs from the back because erase shifts the later entries down. With [dead, dead, live],
    // index 2 stays, then 1 and 0 are erased, leaving [live]; a forward loop would erase index 0
    // and step over the second dead entry. An empty list ends at the first test, before i is used.
    for (size_t i = list.size(); i-- > 0;)
        if (!list[i].alive()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

void ZelSDKManager::CheckVideoIsReady() {
    if (SDKExtension::IsOpen(SDKOpenFunction::AdsVideo, false)) ChangeVideoBtnState(GetState(SDKOpenFunction::VideoIsReady));
}

void ZelSDKManager::ChangeVideoBtnState(bool IsReady) {
    if (!SDKExtension::IsOpen(SDKOpenFunction::AdsVideo, false)) return;
    // Stored before the buttons are touched, and even when no hook is set, because
    // AdsVideoFunction reads this state to decide on its toast.
    SetSDKFunctionState(SDKOpenFunction::VideoIsReady, IsReady);
    CheckNull(SDKOpenFunction::AdsVideo);
    const auto& setState = AdsAnalyticsHooks().setVideoButtonState;
    if (!setState) return;
    // A copy, not a reference: if the hook binds or prunes buttons of AdsVideo, the stored list
    // changes while this loop runs on. The get() test then skips a button that was destroyed
    // during the loop.
    const auto buttons = dicFunctionBtns[SDKOpenFunction::AdsVideo];
    for (const auto& button : buttons)
        if (Engine::Button* b = button.get()) setState(*b, IsReady);
}

// The click only explains a missing video: it toasts when VideoIsReady is closed and CloseAdsTips
// is off. With a video ready it returns at once and starts nothing itself.
void ZelSDKManager::AdsVideoFunction() {
    if (CloseAdsTips || SDKExtension::IsOpen(SDKOpenFunction::VideoIsReady, false)) return;
    if (SDKToolManager* tools = SDKToolManager::Instance()) tools->ShowToast(FrameworkTexts::Get("Sdk_NoAdsTips"));
}

// Like the handlers below, it looks its facade up at click time, so a button bound before the
// facade exists works once it does, and until then a click has no effect.
void ZelSDKManager::ShowLoginFunction() {
    if (AppUserManager* user = AppUserManager::Instance()) user->LoginComStatic(1);
}

void ZelSDKManager::FeedbackFunction() {
    if (AppUserManager* user = AppUserManager::Instance()) user->ShowFeedback();
}

void ZelSDKManager::GDPRUserFunction() {
    if (AppUserManager* user = AppUserManager::Instance()) user->ShowGDPRDialogStatic();
}

void ZelSDKManager::ShowPolicyFunction() {
    if (SDKToolManager* tools = SDKToolManager::Instance()) tools->GotoPrivacyPolicyStatic();
}

void ZelSDKManager::ShowUserProtocolFunction() {
    if (SDKToolManager* tools = SDKToolManager::Instance()) tools->GotoTermsServiceStatic();
}

void ZelSDKManager::ShowGameBanHaoFunction() {
    if (SDKToolManager* tools = SDKToolManager::Instance()) tools->ShowGameBanHao();
}

void ZelSDKManager::ShowOppoGameCenter() {
    if (SDKToolManager* tools = SDKToolManager::Instance()) tools->OpenOppoGameCenterStatic();
}

// The hook is optional; while none is set the click does nothing.
void ZelSDKManager::DrawVideo() {
    if (AdsAnalyticsHooks().showDrawVideo) AdsAnalyticsHooks().showDrawVideo();
}

void ZelSDKManager::OpenPrivacyRecall() {
    if (AppInfoManager* info = AppInfoManager::Instance()) info->OpenPrivacyRecallActStatic();
}

}  // namespace GameFramework
