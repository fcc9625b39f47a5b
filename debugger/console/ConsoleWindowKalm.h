#pragma once
// The debugger's console window ("Log") and the console's static side.
//
// The static side: the one store of the process, the hook on the engine's threaded
// log callback that feeds it, and the error state the debugger's icon shows. It
// needs only the store and the engine log (the console store's thread tests build
// with nothing more).
//
// The window: the store's lines in a recycling list of ConsoleItemKalm rows, a
// detail pane for the selected line, switches and level toggles with live counts,
// a search field, and buttons that clear the store, save the export file and hand
// it to the log upload, or copy the selected line to the clipboard and hand it on.
// Its per-frame update, which runs while the console is on screen, moves the
// captured lines into the store and measures the frame rate the store's samples
// record. Main thread only.
#include <atomic>
#include <boost/describe.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "debugger/console/ConsoleLogHandler.h"
#include "debugger/window/DebuggerFresh.h"
#include "debugger/window/DebuggerSystemSkinKalm.h"
#include "debugger/window/IDebuggerWindowKalm.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace Engine {
class Button;
class InputField;
class RectTransform;
class Scene;
class ScrollRect;
class Text;
enum class LoadSceneMode;
}  // namespace Engine

namespace GameFramework {

class ConsoleItemKalm;
class ToggleBtn;

class ConsoleWindowKalm : public Engine::Cloneable<ConsoleWindowKalm, Engine::Behaviour>,
                          public IDebuggerWindowKalm,
                          public IDebuggerWindowSkinSlot {
public:
    using _LogType = ConsoleLogType;
    using Log = ConsoleLog;
    using Sample = ConsoleSample;

    // ---- the static side.

    // Creates the store over the engine's queries unless one exists, and registers
    // the hook exactly once.
    static void InitStaticMember();
    // The same with a given store (a store exists already: the given one is dropped).
    static void InitStaticMember(std::unique_ptr<ConsoleLogHandler> store);
    static ConsoleLogHandler* logHandler() { return handler_.load(std::memory_order_acquire); }

    // The registered hook, on the logging thread: the custom-error rule, then the
    // capture. Logs nothing.
    static void OnLogMessageReceived(const std::string& message, const std::string& stacktrace, Engine::LogType type);
    // The custom-error rule: the text between the second "[" and the "]" after it,
    // without its last character, is "ErrorNoVorsk".
    static bool IsCustomError(std::string_view message);
    // Errors stored or waiting (stored lines of an error kind, custom errors,
    // captured errors not yet moved).
    static bool HasLogsError();

    // Takes the hook out and drops the store (tests).
    static void ResetForTests();

    // ---- the window.

    static constexpr int32_t MAX_LOG_CONDITION_LENGTH = 5000;
    static constexpr int32_t MAX_LOG_STACKTRACE_LENGTH = 8000;
    static constexpr int32_t FPS_MIN_FRAMES = 10;
    static constexpr float FPS_INTERVAL = 0.25f;
    static constexpr const char* kNoLogSelected = "No log selected";
    static constexpr const char* kCutMark = "......";
    // The share of a landscape window area the list takes (the window keeps the rest).
    static constexpr float kLandscapeListShare = 0.6f;
    static constexpr float kLandscapeWindowShare = 0.39999998f;

    // What every row receives: the window, the store and the console's colours.
    struct LogItemViewSetting {
        ConsoleWindowKalm* window = nullptr;
        ConsoleLogHandler* handler = nullptr;
        // The skin's console colours, once a skin was applied.
        std::optional<ConsoleWindowSkin> consoleWindowSkin;

        const std::shared_ptr<ConsoleLog>& SelectLog() const { return handler->selectedLog; }
        void SetSelectLog(const std::shared_ptr<ConsoleLog>& log) const;
        bool showTime() const { return handler->showTime; }
        bool showScene() const { return handler->showScene; }
        bool showFps() const { return handler->showFps; }
        bool showClogTime() const { return handler->showClogTime; }
        bool collapse() const { return handler->collapse; }
        // The store's sample at that index; none when the store no longer holds it.
        const ConsoleSample* GetSampleByID(int32_t id) const;
    };

    // Where save and copy hand their texts: the log upload unless a test listens.
    using FileSender = std::function<void(const std::string& path, const std::string& text)>;
    using TextSender = std::function<void(const std::string& text)>;
    static void SetSendersForTests(FileSender file, TextSender text);

    // Template outlets.
    Engine::Ref<Engine::ScrollRect> m_LogScroll;
    Engine::Ref<Engine::ScrollRect> m_DetailedInfoScroll;
    Engine::Ref<ConsoleItemKalm> m_LogItemPrefab;
    Engine::Ref<Engine::RectTransform> m_DetailedInfoTf;
    Engine::Ref<Engine::RectTransform> m_ToolsBar;
    Engine::Ref<Engine::RectTransform> m_SecondToolsBar;
    // Clear, collapse, clear on scene load, time, scene, frame rate.
    std::vector<Engine::Ref<Engine::Button>> m_SettingBtns;
    // Log, warning, error, log time, custom error.
    std::vector<Engine::Ref<Engine::Button>> m_LogLvBtns;
    Engine::Ref<Engine::InputField> m_InputField;
    Engine::Ref<Engine::Button> m_EnableSearchBtn;
    Engine::Ref<Engine::Text> m_DetailedText;
    Engine::Ref<Engine::Button> m_SaveBtn;
    Engine::Ref<Engine::Button> m_CopyBtn;
    // The first size refresh moves the level buttons into the second tool bar.
    bool moveLevelBtnsOnce = false;

    Engine::RectTransform* Root() override;
    bool SupportClickThrough() const override { return true; }
    void Initialize(const ObjectArray& args) override;
    void OnDebuggerSystemReopen() override {}
    void Shutdown() override;
    void OnEnter() override;
    void OnLeave() override;
    void OnUpdate(float elapse, float realElapse) override;
    void RefreshSize(const Engine::Vector2& size, bool isPortrait) override;
    void ApplySkin(DebuggerSystemSkinKalm& skin) override;
    void OnDestroy() override;

    // Row actions and buttons (also what the toggles and the search field call).
    void RefreshLogList();
    void OnSelectLog(const std::shared_ptr<ConsoleLog>& log);
    void OnClearClick();
    void OnSaveClick();
    void OnCopyClick();
    void OnFilterTextChanged(const std::string& text);
    void OnSceneLoaded(Engine::Scene* scene, Engine::LoadSceneMode mode);

    // The window's parts, for its rows and tests; none before Initialize.
    struct Parts;
    const Parts* parts() const { return state_->get(); }
    const LogItemViewSetting* viewSetting() const;
    // The eleven switches in their order: collapse, clear on new scene, time, scene,
    // frame rate, log time, log, warning, error, custom error, search.
    enum Switch {
        kCollapse, kClearOnNewScene, kTime, kScene, kFps, kClogTime, kLog, kWarning, kError, kCustomError, kSearch,
        kSwitchCount
    };
    ToggleBtn* toggle(Switch which) const;
    // The rows' data: the lines the list shows.
    const std::vector<std::shared_ptr<ConsoleLog>>* listData() const;
    // The rows in use.
    std::vector<ConsoleItemKalm*> activeRows() const;

private:
    static void Install(std::unique_ptr<ConsoleLogHandler> store);
    static inline std::unique_ptr<ConsoleLogHandler> store_;
    static inline std::atomic<ConsoleLogHandler*> handler_{nullptr};
    static inline int hookId_ = 0;

    void MakeToggles(const ConsoleLogHandler& store);
    void UpdateCounts(const ConsoleLogHandler& store);
    void MeasureFps(ConsoleLogHandler& store);
    void StopListening();

    DebuggerFresh<std::shared_ptr<Parts>> state_;
};

BOOST_DESCRIBE_STRUCT(ConsoleWindowKalm, (),
                      (m_LogScroll, m_DetailedInfoScroll, m_LogItemPrefab, m_DetailedInfoTf, m_ToolsBar,
                       m_SecondToolsBar, m_SettingBtns, m_LogLvBtns, m_InputField, m_EnableSearchBtn, m_DetailedText,
                       m_SaveBtn, m_CopyBtn, moveLevelBtnsOnce))

}  // namespace GameFramework
