#pragma once
// The in-game debugger's root: one scene component on the debugger's canvas, placed
// by the load scene with the floating icon, the full window and the built-in
// window templates. It is on in every debug build; in a release build only the
// debugger gate switches it on ("AppChangeTestMode" with 1, then a true
// SDKToolManager::IsCanShowGM). It registers the windows at its first frame (in
// DebuggerWindowTable's order), switches between the icon and the full window,
// carries the skin, the UI scale and the click-through setting, shows the frame
// rate on the icon, and is the facade through which other folders add GM commands.
#include <boost/describe.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/DelegateList.h"
#include "core/events/ObjectArray.h"
#include "debugger/DebuggerFpsCounter.h"
#include "debugger/DebuggerSystemSetting.h"
#include "debugger/gm/GMWindowKalm.h"
#include "debugger/window/DebuggerFresh.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/UI.h"

namespace GameFramework {

class DebuggerSystemSkinKalm;
class DebuggerWindowFull;
class DebuggerWindowIcon;
class IDebuggerWindowKalm;

class DebuggerSystemKalm : public Engine::Cloneable<DebuggerSystemKalm, Engine::Behaviour> {
public:
    using Callback = GMWindowKalm::Callback;
    static constexpr const char* kTitle = "<b>DebugSystem</b>";
    static constexpr const char* kReleaseWarning = "警告！，正式包开了非正式模式";
    static constexpr float kFpsInterval = 0.5f;

    // Authored in the scene.
    Engine::Ref<Engine::Canvas> m_Canvas;
    Engine::Ref<DebuggerWindowIcon> m_WindowIcon;
    Engine::Ref<DebuggerWindowFull> m_WindowFull;
    // The default skin: the settings asset's when there is one.
    std::shared_ptr<DebuggerSystemSkinKalm> m_Skin;
    Engine::Ref<Engine::GameObject> m_GMWindowPrefab;
    Engine::Ref<Engine::GameObject> m_ConsoleWindowPrefab;
    Engine::Ref<Engine::GameObject> m_GameInfoWindowPrefab;
    Engine::Ref<Engine::GameObject> m_InformationWindowPrefab;
    Engine::Ref<Engine::GameObject> SettingsWindowPrefab;

    // The debugger's single instance; none when no debugger exists.
    static DebuggerSystemKalm* I() { return instance_; }
    // Raised once, at the first showing of the full window.
    static inline DelegateList<void()> OnFirstShowFullWindow;
    // Hooks of the console and the log upload (set by the folders that bring them):
    // installing the console's log capture at switching on, whether the console
    // holds errors (the icon's text turns red), and the log upload's set-up with
    // the settings asset.
    static inline std::function<void()> InstallConsoleCapture;
    static inline std::function<bool()> ConsoleHasErrors;
    static inline std::function<void(const DebuggerSystemSetting&)> InitLogUpload;

    // Makes a bare root on an object of its own (kept across scene loads) unless one
    // exists; the root. The packed debugger tree is placed with PlaceTree.
    static DebuggerSystemKalm* Create();
    // Instantiates the debugger tree of the built-in resources ("Debugger/DebuggerSystem")
    // unless a root exists; the root, or none without the tree.
    static constexpr const char* kTreeResource = "Debugger/DebuggerSystem";
    static DebuggerSystemKalm* PlaceTree();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- GM commands (whether or not the debugger is active).
    void AddFunction(const std::string& name, const Callback& callback) { GMWindowKalm::RegistGM(name, callback); }
    void RenameFunction(const std::string& name, const Callback& callback) { GMWindowKalm::RenameGM(name, callback); }
    void RemoveFunctionByName(const std::string& name) { GMWindowKalm::UnregistGMByName(name); }
    void RemoveFunctionByCallback(const Callback& callback) { GMWindowKalm::UnregistGMByCallback(callback); }

    // ---- windows, passed to the full window.
    void RegisterDebuggerWindow(const std::string& path, IDebuggerWindowKalm* window, const ObjectArray& args = {});
    bool UnregisterDebuggerWindow(const std::string& path);
    IDebuggerWindowKalm* GetDebuggerWindow(const std::string& path) const;
    void SelectDebuggerWindow(const std::string& path);

    // ---- state.
    bool ShowFullWindow() const { return state_->showFullWindow; }
    void SetShowFullWindow(bool value);
    bool ActiveWindow() const { return gameObject()->activeSelf(); }
    void SetActiveWindow(bool value);
    bool HasShowFullWindow() const { return !state_->firstShowPending; }
    const std::shared_ptr<DebuggerSystemSkinKalm>& Skin() const { return state_->skin; }
    const std::shared_ptr<DebuggerSystemSkinKalm>& PendingSkin() const { return state_->pendingSkin; }
    void SetSkin(std::shared_ptr<DebuggerSystemSkinKalm> skin);
    float UIScale() const { return state_->uiScale; }
    void SetUIScale(float value);
    float IconScale() const;
    void SetIconScale(float value);
    bool ClickThrough() const { return state_->clickThrough; }
    void SetClickThrough(bool value) { state_->clickThrough = value; }
    const std::string& BuildStamp() const { return state_->buildStamp; }
    const std::optional<DebuggerFpsCounter>& FpsCounter() const { return state_->fps; }
    IDebuggerWindowKalm* ConsoleWindow() const { return state_->console; }
    bool WindowsRegistered() const { return state_->windowsRegistered; }
    Engine::CanvasScaler* Scaler() const { return state_->scaler.get(); }

    // Switches the debugger on (the console's capture; in a release build the
    // warning toast and the report) or off.
    void Activate(bool on);
    // A plain window kept as long as the root.
    IDebuggerWindowKalm* KeepWindow(std::unique_ptr<IDebuggerWindowKalm> window);

    // Back to the start values of the statics (tests).
    static void ResetForTests();

private:
    void OnAppChangeTestMode(ObjectArray* args);
    static void OnExitGame(ObjectArray* args);
    static Engine::Task<void> OpenThroughGate(Engine::Ref<DebuggerSystemKalm> self);
    void RegisterWindows();

    struct State {
        bool setupDone = false;
        bool windowsRegistered = false;
        bool firstShowPending = true;
        Engine::Ref<Engine::CanvasScaler> scaler;
        Engine::Vector2 referenceResolution{};
        float uiScale = 1;
        std::shared_ptr<DebuggerSystemSkinKalm> skin;
        std::shared_ptr<DebuggerSystemSkinKalm> pendingSkin;
        IDebuggerWindowKalm* console = nullptr;
        std::optional<DebuggerFpsCounter> fps;
        bool showFullWindow = false;
        std::string buildStamp = "0";
        bool clickThrough = false;
        std::vector<std::unique_ptr<IDebuggerWindowKalm>> kept;
        std::vector<Engine::Task<void>> gateChecks;
    };
    DebuggerFresh<State> state_;
    static inline DebuggerSystemKalm* instance_ = nullptr;
    static inline bool instanceExists_ = false;
};

// The static facade for GM commands: adding forwards only while the root exists.
class DebugCostomControl {
public:
    static void AddFunction(const std::string& name, const DebuggerSystemKalm::Callback& callback) {
        if (DebuggerSystemKalm* root = DebuggerSystemKalm::I()) root->AddFunction(name, callback);
    }
    static void SetFunName(const DebuggerSystemKalm::Callback& callback, const std::string& name) {
        GMWindowKalm::RenameGM(name, callback);
    }
};

BOOST_DESCRIBE_STRUCT(DebuggerSystemKalm, (),
                      (m_Canvas, m_WindowIcon, m_WindowFull, m_Skin, m_GMWindowPrefab, m_ConsoleWindowPrefab,
                       m_GameInfoWindowPrefab, m_InformationWindowPrefab, SettingsWindowPrefab))

}  // namespace GameFramework
