/*
 * Runs the debugger's root object, of which one at a time is held as instance_. Awake claims that
 * place, loads the settings and skin, and switches the object on, or off on a release build, where
 * an AppChangeTestMode message carrying 1 can open it after an SDK check. Start builds the windows
 * from the table, and Update feeds the frame counter and then either the full window or the icon.
 * SetShowFullWindow swaps those two, and a skin chosen while the full window is hidden waits in
 * pendingSkin until it shows.
 */
#include "debugger/DebuggerSystemKalm.h"

#include <any>
#include <cstdio>

#include "ads_analytics/ReportManager.h"
#include "core/events/MsgDispatcher.h"
#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "data/userdata/GlobalData.h"
#include "debugger/DebuggerWindowIcon.h"
#include "debugger/DebuggerWindowTable.h"
#include "debugger/window/DebuggerSystemSkinKalm.h"
#include "debugger/window/DebuggerWindowFull.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "sdk/SDKToolManager.h"

namespace GameFramework {

namespace DebuggerRootDetail {

// The text of a message argument for the log line.
std::string ArgumentText(const std::any& a) {
    // The pointer form of any_cast gives null unless the stored type matches exactly, so a const
    // char* matches none of these and comes out as its type name.
    if (const int* i = std::any_cast<int>(&a)) return std::to_string(*i);
    if (const int64_t* l = std::any_cast<int64_t>(&a)) return std::to_string(*l);
    if (const std::string* s = std::any_cast<std::string>(&a)) return *s;
    if (const bool* b = std::any_cast<bool>(&a)) return *b ? "True" : "False";
    return a.has_value() ? a.type().name() : "null";
}

std::string F2(float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}

}  // namespace DebuggerRootDetail

DebuggerSystemKalm* DebuggerSystemKalm::Create() {
    if (instance_) return instance_;
    Engine::GameObject* go = Engine::GameObject::Create("DebuggerSystem");
    Engine::Object::DontDestroyOnLoad(go);
    return go->AddComponent<DebuggerSystemKalm>();
}

DebuggerSystemKalm* DebuggerSystemKalm::PlaceTree() {
    if (instance_) return instance_;
    const Engine::GameObject* tree = Engine::Resources::LoadTemplate(kTreeResource);
    if (!tree) {
        CLog::Warning("调试器资源不存在", kTreeResource);
        return nullptr;
    }
    Engine::GameObject* go = Engine::GameObject::Instantiate(tree);
    // Awake sets instance_, so the result is null when the tree has no root component or its root
    // did not become the instance.
    return go->GetComponent<DebuggerSystemKalm>() == instance_ ? instance_ : nullptr;
}

void DebuggerSystemKalm::Awake() {
    // A second run on the same root would find instanceExists_ set and destroy the object as its
    // own duplicate.
    if (state_->setupDone) return;
    if (instanceExists_) {
        Engine::Debug::LogWarning("场景里面有多个日志系统，删除后创建的一个");
        Engine::Object::Destroy(gameObject());
        return;
    }
    instanceExists_ = true;
    instance_ = this;
    state_->setupDone = true;

    const MsgDispatcher::EventHandler gate(this, &DebuggerSystemKalm::OnAppChangeTestMode);
    const MsgDispatcher::EventHandler exitGame(&DebuggerSystemKalm::OnExitGame);
    // Removing first keeps a single registration. OnDestroy leaves the static ExitGame listener in
    // place, so one from an earlier root can still be here.
    MsgDispatcher::RemoveEventListener("AppChangeTestMode", gate);
    MsgDispatcher::AddEventListener("AppChangeTestMode", gate);
    MsgDispatcher::RemoveEventListener("ExitGame", exitGame);
    MsgDispatcher::AddEventListener("ExitGame", exitGame);

    if (const std::optional<DebuggerSystemSetting> setting = DebuggerSystemSetting::Load()) {
        if (InitLogUpload) InitLogUpload(*setting);
        if (setting->defaultSkin) m_Skin = setting->defaultSkin;
    }
    // Marking the skin as pending too makes the first showing of the full window apply it.
    state_->skin = state_->pendingSkin = m_Skin;
    if (Engine::Canvas* canvas = m_Canvas.get()) {
        state_->scaler = canvas->gameObject()->GetComponent<Engine::CanvasScaler>();
        if (Engine::CanvasScaler* scaler = state_->scaler.get()) state_->referenceResolution = scaler->referenceResolution;
    }
    state_->fps.emplace(kFpsInterval);
    if (DebuggerWindowFull* full = m_WindowFull.get()) full->Init();
    Engine::Object::DontDestroyOnLoad(gameObject());
    Activate(!GlobalData::IsReleaseVersion());
}

void DebuggerSystemKalm::OnDestroy() {
    // A duplicate rejected in Awake ends here too and must not clear the live root's pointer.
    if (instance_ != this) return;
    MsgDispatcher::RemoveEventListener("AppChangeTestMode", MsgDispatcher::EventHandler(this, &DebuggerSystemKalm::OnAppChangeTestMode));
    instance_ = nullptr;
    instanceExists_ = false;
}

void DebuggerSystemKalm::Start() {
    if (instance_ != this) return;
    RegisterWindows();
}

void DebuggerSystemKalm::RegisterWindows() {
    if (state_->windowsRegistered) return;
    state_->windowsRegistered = true;
    if (!AppSetting::appBuildTestApkVer.empty()) state_->buildStamp = AppSetting::appBuildTestApkVer;
    DebuggerWindowBuild build(*this);
    for (const DebuggerWindowTable::Entry& entry : DebuggerWindowTable::Ordered()) {
        IDebuggerWindowKalm* window = entry.make ? entry.make(build) : nullptr;
        if (!window) continue;
        RegisterDebuggerWindow(entry.path, window, {});
        if (entry.path == "Log") state_->console = window;
    }
    if (DebuggerWindowIcon* icon = m_WindowIcon.get()) icon->Init(kTitle, state_->buildStamp);
}

void DebuggerSystemKalm::Update() {
    if (instance_ != this) return;
    // Counted before the branch, so the rate is current when the icon comes back.
    if (state_->fps) state_->fps->Update(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
    if (state_->showFullWindow) {
        if (DebuggerWindowFull* full = m_WindowFull.get())
            full->OnUpdate(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
        return;
    }
    if (DebuggerWindowIcon* icon = m_WindowIcon.get()) {
        const bool errors = ConsoleHasErrors && ConsoleHasErrors();
        icon->Refresh("FPS: " + DebuggerRootDetail::F2(state_->fps ? state_->fps->CurrentFps() : 0),
                      errors ? Engine::Color{1, 0, 0, 1} : Engine::Color{1, 1, 1, 1});
    }
}

// Awake passes false on a release build, so the toast and the report there belong to a later
// opening. Switching on brings the debugger up as the icon, whatever was showing before.
void DebuggerSystemKalm::Activate(bool on) {
    if (on) {
        if (InstallConsoleCapture) InstallConsoleCapture();
        if (GlobalData::IsReleaseVersion()) {
            if (SDKToolManager* tools = SDKToolManager::Instance()) tools->ShowToast(std::string(kReleaseWarning));
            if (ReportManager* report = ReportManager::Instance()) report->ReportGMToolOpen();
        }
    }
    SetActiveWindow(on);
    if (gameObject()->activeSelf()) {
        SetShowFullWindow(false);
        MsgDispatcher::SendMessage("GF_GMWindowShow");
    }
}

void DebuggerSystemKalm::SetActiveWindow(bool value) {
    gameObject()->SetActive(value);
    if (!value)
        if (DebuggerWindowFull* full = m_WindowFull.get()) full->OnShutDown();
}

void DebuggerSystemKalm::OnAppChangeTestMode(ObjectArray* args) {
    if (!args || args->empty()) return;
    const std::any& arg = args->front();
    Engine::Debug::Log("收到消息改变APP测试模式:" + DebuggerRootDetail::ArgumentText(arg));
    // Only an int equal to 1 opens: an int64_t 1 or the text "1" is logged above and then ignored.
    const int* value = std::any_cast<int>(&arg);
    if (!value || *value != 1 || ActiveWindow()) return;
    state_->gateChecks.push_back(OpenThroughGate(Engine::Ref<DebuggerSystemKalm>(this)));
}

// self is taken by value so that the coroutine frame holds it across the await, during which the
// root may be destroyed.
Engine::Task<void> DebuggerSystemKalm::OpenThroughGate(Engine::Ref<DebuggerSystemKalm> self) {
    SDKToolManager* tools = SDKToolManager::Instance();
    if (!tools) co_return;
    bool open = false;
    try {
        open = co_await tools->IsCanShowGM();
    } catch (...) {
        // A failed check leaves the debugger off.
        co_return;
    }
    // The state is read again after the wait: of two messages that both started a check, the
    // second to finish finds the window active and stops, so the toast and report do not repeat.
    DebuggerSystemKalm* root = self.get();
    if (!open || !root || root->ActiveWindow()) co_return;
    root->Activate(true);
    if (DebuggerWindowFull* full = root->m_WindowFull.get()) full->OnReopen();
}

void DebuggerSystemKalm::OnExitGame(ObjectArray*) {
    MsgDispatcher::RemoveEventListener("ExitGame", MsgDispatcher::EventHandler(&DebuggerSystemKalm::OnExitGame));
    DebuggerSystemKalm* root = instance_;
    if (!root) return;
    if (root->ActiveWindow())
        if (DebuggerWindowFull* full = root->m_WindowFull.get()) full->OnShutDown();
    Engine::Object::Destroy(root->gameObject());
    instanceExists_ = false;
    instance_ = nullptr;
}

void DebuggerSystemKalm::SetShowFullWindow(bool value) {
    state_->showFullWindow = value;
    if (DebuggerWindowIcon* icon = m_WindowIcon.get()) icon->gameObject()->SetActive(!value);
    if (DebuggerWindowFull* full = m_WindowFull.get()) full->SetWindowActive(value);
    if (!value) return;
    // SetSkin applies a skin only with showFullWindow set and the window active, so both come
    // first; otherwise the skin would just go back to pending.
    if (state_->pendingSkin) SetSkin(state_->pendingSkin);
    if (state_->firstShowPending) {
        // Cleared before the call, so a listener that shows the window again does not set off the
        // event twice.
        state_->firstShowPending = false;
        OnFirstShowFullWindow.Invoke();
    }
}

void DebuggerSystemKalm::SetSkin(std::shared_ptr<DebuggerSystemSkinKalm> skin) {
    DebuggerWindowFull* full = m_WindowFull.get();
    if (!full || !full->isActive() || !state_->showFullWindow) {
        state_->pendingSkin = skin;
        return;
    }
    state_->skin = skin;
    state_->pendingSkin.reset();
    if (!skin) return;
    skin->GetSkinRuntimeData([self = Engine::Ref<DebuggerSystemKalm>(this)](DebuggerSystemSkinKalm& s) {
        DebuggerSystemKalm* root = self.get();
        // The data may arrive after another choice: if skin A is set and then B, A's callback
        // finds B current and returns instead of painting over it.
        if (!root || root->state_->skin.get() != &s) return;
        if (DebuggerWindowFull* f = root->m_WindowFull.get()) f->ApplySkin(s);
    });
}

// Divides the resolution stored in Awake, not the scaler's current value, so calls do not
// compound: from 1000 by 2000, a value of 2 gives 500 by 1000 and a later 1 gives 1000 by 2000
// again. Zero is stored but leaves the scaler as it was.
void DebuggerSystemKalm::SetUIScale(float value) {
    state_->uiScale = value;
    if (Engine::CanvasScaler* scaler = state_->scaler.get())
        if (value != 0)
            scaler->referenceResolution = {state_->referenceResolution.x / value, state_->referenceResolution.y / value};
}

float DebuggerSystemKalm::IconScale() const {
    const DebuggerWindowIcon* icon = m_WindowIcon.get();
    return icon ? icon->transform()->localScale().x : 1;
}

void DebuggerSystemKalm::SetIconScale(float value) {
    if (DebuggerWindowIcon* icon = m_WindowIcon.get()) icon->transform()->setLocalScale({value, value, value});
}

void DebuggerSystemKalm::RegisterDebuggerWindow(const std::string& path, IDebuggerWindowKalm* window,
                                                const ObjectArray& args) {
    if (DebuggerWindowFull* full = m_WindowFull.get()) full->RegisterDebuggerWindow(path, window, args);
}

bool DebuggerSystemKalm::UnregisterDebuggerWindow(const std::string& path) {
    DebuggerWindowFull* full = m_WindowFull.get();
    return full && full->UnregisterDebuggerWindow(path);
}

IDebuggerWindowKalm* DebuggerSystemKalm::GetDebuggerWindow(const std::string& path) const {
    const DebuggerWindowFull* full = m_WindowFull.get();
    return full ? full->GetWindow(path) : nullptr;
}

void DebuggerSystemKalm::SelectDebuggerWindow(const std::string& path) {
    if (DebuggerWindowFull* full = m_WindowFull.get()) full->SelectWindow(path);
}

IDebuggerWindowKalm* DebuggerSystemKalm::KeepWindow(std::unique_ptr<IDebuggerWindowKalm> window) {
    // The kept list owns the window; the returned pointer stays valid while the list holds it,
    // since moving the unique_ptr does not move the window.
    state_->kept.push_back(std::move(window));
    return state_->kept.back().get();
}

// Resets static members only: a live object keeps its state_, and its message listeners stay
// registered.
void DebuggerSystemKalm::ResetForTests() {
    instance_ = nullptr;
    instanceExists_ = false;
    OnFirstShowFullWindow = {};
    InstallConsoleCapture = nullptr;
    ConsoleHasErrors = nullptr;
    InitLogUpload = nullptr;
}

}  // namespace GameFramework
