#pragma once
// The debugger's full window: hosts every debugger window under a window path,
// shows one at a time in its window area (m_ChildCanvas) below the navigation bar,
// offers the click-through switch, scales the debugger on a pinch and follows size
// and notch changes. The root (DebuggerSystemKalm) owns it and forwards its window
// operations here.
#include <boost/describe.hpp>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "debugger/window/DebuggerFresh.h"
#include "debugger/window/IDebuggerWindowKalm.h"
#include "debugger/window/DebuggerWindowNavigationBar.h"
#include "debugger/window/WindowPathNode.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Layout.h"
#include "platform/UI.h"

namespace GameFramework {

class DebuggerWindowNavigationBar;

enum class ClickThroughState { Nonsupport = 0, DisableClickThrough = 1, EnableClickThrough = 2 };

class DebuggerWindowFull : public Engine::Cloneable<DebuggerWindowFull, Engine::Behaviour>,
                           public IDebuggerWindowSkinSlot {
public:
    Engine::Ref<Engine::RectTransform> m_ChildCanvas;
    Engine::Ref<Engine::Button> m_ClickThroughBtn;
    Engine::Ref<Engine::Button> m_ExitBtn;

    static DebuggerWindowFull* I() { return instance_; }

    // Once, before any registration.
    void Init();
    // A path already registered: the error "注册了重复窗口" and nothing else.
    void RegisterDebuggerWindow(const std::string& path, IDebuggerWindowKalm* window, const ObjectArray& args);
    bool UnregisterDebuggerWindow(const std::string& path);
    void SelectWindow(const std::string& path);
    IDebuggerWindowKalm* GetWindow(const std::string& path) const;
    // The first registered window of that type.
    template <class T>
    T* GetWindow() const {
        for (const auto& [path, window] : state_->table)
            if (auto* t = dynamic_cast<T*>(window)) return t;
        return nullptr;
    }
    void SetWindowActive(bool active);
    void OnUpdate(float elapse, float realElapse);
    void RefreshSize();
    // The user paddings (top, bottom, left, right).
    void SetPidding(const std::vector<int>& paddings);
    void ApplySkin(DebuggerSystemSkinKalm& skin) override;
    void OnShutDown();
    void OnReopen();
    void SetClickThroughState(ClickThroughState state);

    IDebuggerWindowKalm* currentWindow() const { return state_->current; }
    const std::vector<std::string>& currentPath() const { return state_->currentPath; }
    const WindowPathNode& treeRoot() const { return state_->root; }
    const std::vector<std::pair<std::string, IDebuggerWindowKalm*>>& pathTable() const { return state_->table; }
    bool isActive() const { return state_->active; }
    bool navigationStale() const { return state_->navigationStale; }
    Engine::GraphicRaycaster* raycaster() const { return state_->raycaster.get(); }
    DebuggerWindowNavigationBar* navigationBar() const { return state_->bar.get(); }
    Engine::VerticalLayoutGroup* layout() const { return state_->layout.get(); }

    void OnPinch(float delta);
    void OnDestroy() override;

private:
    void RefreshNavigation(bool clear);
    void OnClickThroughClick();
    static void ShowRoot(IDebuggerWindowKalm* window, bool show);
    struct State {
        Engine::Ref<Engine::GraphicRaycaster> raycaster;
        Engine::Ref<DebuggerWindowNavigationBar> bar;
        Engine::Ref<Engine::VerticalLayoutGroup> layout;
        std::vector<std::pair<std::string, IDebuggerWindowKalm*>> table;
        WindowPathNode root;
        IDebuggerWindowKalm* current = nullptr;
        std::vector<std::string> currentPath;
        bool active = false;
        bool navigationStale = false;
        Engine::Vector2 lastSize{};
        float lastNotch = 0;
        std::optional<std::vector<int>> paddings;
        Engine::Ref<Engine::Text> clickThroughLabel;
        bool initialised = false;
    };
    DebuggerFresh<State> state_;
    static inline DebuggerWindowFull* instance_ = nullptr;
};

BOOST_DESCRIBE_STRUCT(DebuggerWindowFull, (), (m_ChildCanvas, m_ClickThroughBtn, m_ExitBtn))

}  // namespace GameFramework
