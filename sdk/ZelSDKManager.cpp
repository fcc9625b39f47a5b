/*
 * Brings up the SDK layer on one component and then serves it: InitSDK runs the installed facade
 * steps once, and a routine copies the click actions at the end of the frame. The steps, rules,
 * actions and hooks sit in a process-wide store apart from the component, so they can be installed
 * before a manager exists and outlast Shutdown. Platform callbacks enter through OnMessage, which
 * picks a method by name, while Update polls the back key and taps once initialization is done.
 * Function states come from the rules, are cached in dicFunctionState, and decide which bound
 * buttons show.
 */
#include "sdk/ZelSDKManager.h"

#include <algorithm>
#include <array>

#include "core/events/MsgDispatcher.h"
#include "core/settings/AppSetting.h"
#include "core/settings/PathComponent.h"
#include "core/base/ObjectText.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "sdk/AppUserManager.h"
#include "sdk/CrashReportHook.h"
#include "sdk/ISDK.h"
#include "sdk/SDKToolManager.h"
#include "sdk/Util.h"

namespace GameFramework {
namespace {

// The store behind the static methods. facadeSteps is indexed by the value of the Facade enum, so
// its size must cover every enumerator, and the enum's order is the order in which the steps run.
struct ManagerState {
    Engine::Ref<ZelSDKManager> instance;
    std::array<std::function<void(ZelSDKManager&)>, 5> facadeSteps;
    std::map<SDKOpenFunction, std::function<bool()>> stateRules;
    std::map<SDKOpenFunction, std::function<void()>> functionActions;
    ZelSDKManager::Hooks hooks;
};

// Built on first use and never deleted, so other files may install into it during static
// initialization and it is still valid while statics are destroyed at exit.
ManagerState& M() {
    static ManagerState& s = *new ManagerState();
    return s;
}

}  // namespace

// An empty function removes the step, since InitZelSDK skips empty ones. A step installed after
// InitZelSDK has run does not reach that manager.
std::function<void(ZelSDKManager&)> ZelSDKManager::SetFacadeStep(Facade facade,
                                                                 std::function<void(ZelSDKManager&)> add) {
    return std::exchange(M().facadeSteps[static_cast<size_t>(facade)], std::move(add));
}

ZelSDKManager::Hooks& ZelSDKManager::AdsAnalyticsHooks() { return M().hooks; }

ZelSDKManager* ZelSDKManager::Instance() {
    auto& s = M();
    if (ZelSDKManager* live = s.instance.get()) return live;
    Engine::GameObject* go = Engine::GameObject::Find(adsObjName);
    if (!go) {
        go = Engine::GameObject::Create(adsObjName);
        Engine::Object::DontDestroyOnLoad(go);
    }
    ZelSDKManager* manager = go->AddComponent<ZelSDKManager>();
    s.instance = Engine::Ref<ZelSDKManager>(manager);
    // Must be set before any facade step runs: AddSdkQorvComponent adds to this object and returns
    // null without it.
    manager->m_SdkObject = Engine::Ref<Engine::GameObject>(go);
    return manager;
}

bool ZelSDKManager::HasInstance() { return M().instance.alive(); }

// Reads the stored reference instead of calling Instance(), so asking never creates a manager.
ISDK* ZelSDKManager::CurrentOtherPlatformSdk() {
    ZelSDKManager* live = M().instance.get();
    return live ? live->otherPlatformSdk : nullptr;
}

// Lower edge of the upper tap band: a height of 1920 gives 1820. It is taken here only;
// notifyScreenSizeChanged does not recompute it.
void ZelSDKManager::Awake() { maxTouchPoint = static_cast<float>(Engine::Screen::height()) - 100.0f; }

void ZelSDKManager::InitSDK() {
    CLog::ReleaseLog(std::string("初始化SDK: useCommonGameActHelper=") + (useCommonGameActHelper ? "True" : "False") +
                     " 请确保" + (useCommonGameActHelper ? "keep_sign_code=0" : "keep_sign_code=1"));
    CloseAdsTips = false;
    if (M().hooks.invalidateVideoBtnData) M().hooks.invalidateVideoBtnData();
    ZelSDKManager* manager = Instance();
    // Tests the flag, not the manager's existence, because any earlier call of Instance() may have
    // created a manager whose facades were never added.
    if (manager->IsInstance) {
        if (M().hooks.repeatedInitSDK) M().hooks.repeatedInitSDK();
        if (AppUserManager* user = AppUserManager::Instance()) user->driveEvaluate = nullptr;
        return;
    }
    CrashReportHook::Enable();
    manager->InitZelSDK();
    // Set last, so Update stays idle until the steps have returned; if a step throws, the flag
    // stays false and the next InitSDK runs the steps again.
    manager->IsInstance = true;
}

void ZelSDKManager::InitZelSDK() {
    for (const auto& step : M().facadeSteps)
        if (step) step(*this);
    StartCoroutine(InitSDKOpenFunction());
}

// Waiting for the end of the frame lets actions installed later in the same frame still be copied.
// One installed with SetFunctionAction after that does not reach dicFunctionAction through this
// routine.
Engine::Routine ZelSDKManager::InitSDKOpenFunction() {
    co_await Engine::EndOfFrame{};
    for (const auto& [function, action] : M().functionActions)
        if (action) dicFunctionAction[function] = action;
}

void ZelSDKManager::AdddStartGameAction(std::function<void(const std::string&)> action) {
    StartGame = std::move(action);
    if (StartGame && pendingGameName_) {
        // The pending name is cleared before the call, so an action that calls AdddStartGameAction
        // again does not start the same game twice.
        const std::string name = *std::exchange(pendingGameName_, std::nullopt);
        StartGame(name);
    }
}

bool ZelSDKManager::IsIgnoreSDK() { return AppSetting::IsIgnoreSDK; }

bool ZelSDKManager::IsXYXNativeMode() { return AppSetting::IsXYXNativeMode(); }

// The raw pointer is handed out by CurrentOtherPlatformSdk, so the SDK must outlive its use here
// or be replaced with null first.
void ZelSDKManager::OtherPlatformSdk(ISDK* sdk) {
    otherPlatformSdk = sdk;
    CLog::GFDefaultLog("设置其他渠道SDK：" + (sdk ? sdk->ToString() : std::string()));
}

// Ids start at 1 and only count up, so the id of a removed listener does not come to mean a newer
// one.
int ZelSDKManager::AddBackPressed(std::function<void(const std::string&)> listener) {
    const int id = nextListenerId_++;
    onBackPressed_.emplace_back(id, std::move(listener));
    return id;
}

void ZelSDKManager::RemoveBackPressed(int id) {
    std::erase_if(onBackPressed_, [id](const auto& entry) { return entry.first == id; });
}

void ZelSDKManager::Shutdown() {
    if (Engine::GameObject* go = m_SdkObject.get()) Engine::Object::Destroy(go);
    // Stops Update from acting on this component should it still be called, and makes a later
    // InitSDK run the full start.
    IsInstance = false;
    M().instance = Engine::Ref<ZelSDKManager>();
}

void ZelSDKManager::Update() {
    if (!IsInstance) return;
    if (!isIgnoreBackKey_ && Engine::Input::GetKeyDown("Escape")) {
        MsgDispatcher::SendMessage("AndroidBackKey");
        if (SDKToolManager* tools = SDKToolManager::Instance()) tools->ShowExitDialog();
    }
    CheckTestMode();
}

void ZelSDKManager::CheckTestMode() {
    const float now = static_cast<float>(Engine::Time::unscaledTime());
    if (Engine::Input::touchCount() > 0) {
        const Engine::Touch first = Engine::Input::GetTouch(0);
        // Only the start of a touch is recorded, so a finger held down counts once.
        if (first.phase == Engine::TouchPhase::Began) touchPointY = first.position.y;
    }
    if (now >= ClearTimer) {
        ClearTimer = now + 1;
        EffectiveClick = 0;
    }
    // Zero means that no tap is waiting; each handled tap sets it back to zero.
    if (touchPointY <= 0) return;
    if (touchPointY <= minTouchPoint || touchPointY >= maxTouchPoint) {
        // The first tap restarts the window, giving the series a full second however old the
        // previous timer was.
        if (EffectiveClick++ == 0) ClearTimer = now + 1;
        if (EffectiveClick < 5) {
            touchPointY = 0;
            return;
        }
        CLog::ReleaseLog("触发测试模式：");
        ObjectArray args{int32_t{1}};
        MsgDispatcher::SendMessage("AppChangeTestMode", &args);
    }
    // Reached after the gesture fires and also after a tap between the bands, so one tap in the
    // middle of the screen breaks the series.
    EffectiveClick = 0;
    touchPointY = 0;
}

// Names match exactly. A new callback needs an entry in this table besides its method; for a name
// not listed the answer is false and arg is not read.
bool ZelSDKManager::OnMessage(const std::string& method, const std::string& arg) {
    using Callback = void (ZelSDKManager::*)(const std::string&);
    static const std::map<std::string, Callback, std::less<>> callbacks = {
        {"onBackPressedCallback", &ZelSDKManager::onBackPressedCallback},
        {"onBackPressedCallbackIOS", &ZelSDKManager::onBackPressedCallbackIOS},
        {"showVantorGame", &ZelSDKManager::showVantorGame},
        {"notifyScreenSizeChanged", &ZelSDKManager::notifyScreenSizeChanged},
        {"applicationWillResignActive", &ZelSDKManager::applicationWillResignActive},
        {"isRequestLocationInEeaOrUnknownCallback", &ZelSDKManager::isRequestLocationInEeaOrUnknownCallback},
    };
    auto it = callbacks.find(method);
    if (it == callbacks.end()) return false;
    (this->*(it->second))(arg);
    return true;
}

void ZelSDKManager::onBackPressedCallback(const std::string& data) {
    const std::string code = CallbackData(data).Text(VideoCallBackCode);
    // Covers a payload that is not an object as well as a missing, null or empty code.
    if (code.empty()) {
        Engine::Debug::Log("callback data invalid");
        return;
    }
    // Iterates over a copy, so listeners may add or remove entries while being called. One removed
    // during the round is still called in that round.
    const auto listeners = onBackPressed_;
    for (const auto& [id, listener] : listeners) listener(code);
}

void ZelSDKManager::showVantorGame(const std::string& data) {
    const std::string name = CallbackData(data).Text("gameName");
    // The name becomes a folder name of the game: only one plain path component.
    if (!name.empty() && !IsSafePathComponent(name)) {
        CLog::Error("showVantorGame: 游戏名不可用作文件夹名，已拒绝 len=" + std::to_string(name.size()));
        return;
    }
    if (StartGame) {
        StartGame(name);
    } else {
        // Only the last name is kept: "a" followed by "b" before an action is set starts "b"
        // alone.
        pendingGameName_ = name;
    }
}

void ZelSDKManager::notifyScreenSizeChanged(const std::string& data) {
    // Not parsed for its own use; logged as every callback payload is.
    CLog::ReleaseLog("notifyScreenSizeChanged:" + Util::RedactedPayload(data));
    if (M().hooks.notifyScreenSizeChanged) M().hooks.notifyScreenSizeChanged();
}

void ZelSDKManager::applicationWillResignActive(const std::string&) {
    MsgDispatcher::SendMessage("GF_ApplicationWillResignActive");
}

void ZelSDKManager::isRequestLocationInEeaOrUnknownCallback(const std::string& data) {
    // The payload as callbacks log it: secret values, should any come, as "<redacted>".
    CLog::ReleaseLog("isRequestLocationInEeaOrUnknownCallback:" + Util::RedactedPayload(data));
    const bool result = CallbackData(data).Bool("result");
    CLog::SDKLog(std::string("收到SDK发送的GDPR消息：") + (result ? "True" : "False"));
    // Stored before the buttons are refreshed, because the refresh reads the cached state and
    // would otherwise show the old one.
    SetSDKFunctionState(SDKOpenFunction::GDPRUser, result);
    ReshsdkFunctionBtnState(SDKOpenFunction::GDPRUser);
}

bool ZelSDKManager::GetSDKOpenFunctionState(SDKOpenFunction function, bool IsRefresh) {
    CLog::SDKLog(ToString(function) + "==IsRefresh==" + ToText(IsRefresh));
    auto it = dicFunctionState.find(function);
    bool state;
    // The first request computes and caches the state; later ones reuse it until IsRefresh or
    // SetSDKFunctionState. The false of a function without a rule is cached too, so a rule
    // installed afterwards shows only after a refresh.
    if (it == dicFunctionState.end() || IsRefresh) {
        state = GetState(function);
        SetSDKFunctionState(function, state);
    } else {
        state = it->second;
    }
    CLog::SDKLog(ToString(function) + "==Get==" + ToText(state));
    return state;
}

bool ZelSDKManager::GetState(SDKOpenFunction function) {
    auto it = M().stateRules.find(function);
    return it != M().stateRules.end() && it->second && it->second();
}

std::function<bool()> ZelSDKManager::SetStateRule(SDKOpenFunction function, std::function<bool()> rule) {
    return std::exchange(M().stateRules[function], std::move(rule));
}

void ZelSDKManager::SetSDKFunctionState(SDKOpenFunction function, bool state) {
    auto it = dicFunctionState.find(function);
    if (it != dicFunctionState.end()) {
        CLog::SDKLog(ToString(function) + "======" + ToText(state));
        it->second = state;
    } else {
        CLog::SDKLog(ToString(function) + "Add======" + ToText(state));
        dicFunctionState.emplace(function, state);
    }
}

void ZelSDKManager::ReshsdkFunctionBtnState(SDKOpenFunction function) {
    auto it = dicFunctionBtns.find(function);
    if (it == dicFunctionBtns.end()) return;
    for (const auto& button : it->second) {
        Engine::Button* b = button.get();
        // A destroyed button is skipped but its entry stays in the list.
        if (!b) continue;
        b->gameObject()->SetActive(GetSDKOpenFunctionState(function, false));
    }
}

std::function<void()> ZelSDKManager::SetFunctionAction(SDKOpenFunction function, std::function<void()> action) {
    return std::exchange(M().functionActions[function], std::move(action));
}

void ZelSDKManager::ResetForTests() {
    auto& s = M();
    // Destroyed at once, so the next Instance does not find the old object by name. Installed
    // rules, actions and hooks remain for the next test.
    if (ZelSDKManager* live = s.instance.get())
        if (Engine::GameObject* go = live->m_SdkObject.get()) Engine::Object::DestroyImmediate(go);
    s.instance = Engine::Ref<ZelSDKManager>();
    CloseAdsTips = false;
    useCommonGameActHelper = true;
}

}  // namespace GameFramework
