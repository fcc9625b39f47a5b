#pragma once
// A debugger window that only shows a text: it holds a window path until the
// window meant for it exists (the "Log" path before the console window).
#include <boost/describe.hpp>

#include "debugger/window/IDebuggerWindowKalm.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace GameFramework {

class DebuggerPlaceholderWindow : public Engine::Cloneable<DebuggerPlaceholderWindow, Engine::Behaviour>,
                                  public IDebuggerWindowKalm {
public:
    Engine::Ref<Engine::Text> m_Text;

    Engine::RectTransform* Root() override { return dynamic_cast<Engine::RectTransform*>(transform()); }
    bool SupportClickThrough() const override { return true; }
    void Initialize(const ObjectArray&) override {}
    void OnDebuggerSystemReopen() override {}
    void Shutdown() override {}
    void OnEnter() override {}
    void OnLeave() override {}
    void OnUpdate(float, float) override {}
    void RefreshSize(const Engine::Vector2&, bool) override {}
};

BOOST_DESCRIBE_STRUCT(DebuggerPlaceholderWindow, (), (m_Text))

}  // namespace GameFramework
