#pragma once
// The GM commands: named debug actions any folder may add at any time, and the
// debugger's "GM" window that shows one button per command beside a text input; a
// tap runs the command's callback with the typed text. The registry is static and
// works without any window: registered commands wait in the pending list until a
// shown GM window gives them buttons (at its next frame). Main thread only.
#include <boost/describe.hpp>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "debugger/window/DebuggerFresh.h"
#include "debugger/window/IDebuggerWindowKalm.h"
#include "platform/Button.h"
#include "platform/Controls.h"
#include "platform/Delegate.h"
#include "platform/GameObject.h"
#include "platform/Layout.h"
#include "platform/UI.h"

namespace GameFramework {

class GMWindowKalm : public Engine::Cloneable<GMWindowKalm, Engine::Behaviour>,
                     public IDebuggerWindowKalm,
                     public IDebuggerWindowSkinSlot {
public:
    // A command's action: it receives the typed text. Two callbacks are equal when
    // they call the same method on the same object.
    using Callback = Engine::Delegate<void(const std::string&)>;
    struct GMItem {
        std::string name;
        Callback callback;
        // The command's button; none until a GM window made it.
        Engine::Ref<Engine::Button> btn;
        uint64_t id = 0;
    };
    // The scroll bar's width taken from a portrait cell.
    static constexpr float kScrollBarWidth = 17;
    static constexpr float kLandscapeCellWidth = 200;

    // Adds a command; an empty name, a missing callback or a name already taken is a
    // log line and adds nothing (the first command of a name stays).
    static void RegistGM(const std::string& name, const Callback& callback);
    // Gives every command of that callback the new name (and its button's label).
    static void RenameGM(const std::string& name, const Callback& callback);
    // Removes the commands (their buttons destroyed), keeping the others' order.
    static void UnregistGMByName(const std::string& name);
    static void UnregistGMByCallback(const Callback& callback);

    // Runs the command of that name with the text ("GM action:" + name in the log);
    // false when no command has the name.
    static bool InvokeGM(const std::string& name, const std::string& text);

    static const std::vector<GMItem>& createdItems() { return created_; }
    static const std::vector<GMItem>& pendingItems() { return pending_; }
    static bool isDirty() { return dirty_; }
    static void ResetForTests();

    // ---- the window, authored in its template.
    Engine::Ref<Engine::InputField> m_InputField;
    Engine::Ref<Engine::Button> m_BtnPrefab;
    Engine::Ref<Engine::RectTransform> m_ScrollViewTf;
    Engine::Ref<Engine::RectTransform> m_ContentTf;

    Engine::RectTransform* Root() override { return dynamic_cast<Engine::RectTransform*>(transform()); }
    bool SupportClickThrough() const override { return true; }
    void Initialize(const ObjectArray& args) override;
    void OnDebuggerSystemReopen() override {}
    void Shutdown() override {}
    void OnEnter() override {}
    void OnLeave() override {}
    // Gives the pending commands their buttons, in order.
    void OnUpdate(float elapse, float realElapse) override;
    void RefreshSize(const Engine::Vector2& size, bool isPortrait) override;
    void ApplySkin(DebuggerSystemSkinKalm& skin) override;

private:
    // The content's height holds its rows of buttons, so that the list scrolls over them.
    void FitContent();
    // The tap of a command's button: the command runs with the input's text.
    void OnClickItem(uint64_t id);
    static void Run(const GMItem& item, const std::string& text);
    struct State {
        Engine::Ref<Engine::VerticalLayoutGroup> windowLayout;
        Engine::Ref<Engine::GridLayoutGroup> contentGrid;
    };
    DebuggerFresh<State> state_;
    static inline std::vector<GMItem> created_;
    static inline std::vector<GMItem> pending_;
    static inline bool dirty_ = false;
    static inline uint64_t nextId_ = 1;
};

BOOST_DESCRIBE_STRUCT(GMWindowKalm, (), (m_InputField, m_BtnPrefab, m_ScrollViewTf, m_ContentTf))

}  // namespace GameFramework
