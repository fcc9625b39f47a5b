#pragma once
// The debugger's floating icon (its local position is its anchored position, its
// world position its pivot on the screen): shows the frame rate, can be dragged anywhere inside
// its parent (its place kept across runs under "DebuggerWindomIconPos_X" and
// "DebuggerWindomIconPos_Y"), and a tap on its button opens the full window. A press
// that moved the icon by more than about 31.6 units (a squared distance above 1000)
// is a drag and opens nothing.
#include <boost/describe.hpp>
#include <optional>
#include <string>

#include "debugger/window/DebuggerFresh.h"
#include "platform/EventData.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace GameFramework {

class DebuggerWindowIcon;

// The icon's button part: forwards its pointer down and up to the icon.
class DebuggerWindowIconBtn : public Engine::Cloneable<DebuggerWindowIconBtn, Engine::Behaviour>,
                              public Engine::IPointerDownHandler,
                              public Engine::IPointerUpHandler {
public:
    Engine::Ref<DebuggerWindowIcon> parentUpHandler;
    Engine::Ref<DebuggerWindowIcon> parentDownHandler;
    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;
};

class DebuggerWindowIcon : public Engine::Cloneable<DebuggerWindowIcon, Engine::Behaviour>,
                           public Engine::IPointerDownHandler,
                           public Engine::IPointerUpHandler {
public:
    static constexpr const char* kPosXKey = "DebuggerWindomIconPos_X";
    static constexpr const char* kPosYKey = "DebuggerWindomIconPos_Y";
    static constexpr float kTapDistanceSquared = 1000;

    Engine::Ref<DebuggerWindowIconBtn> m_Btn;
    Engine::Ref<Engine::Text> m_Title;
    Engine::Ref<Engine::Text> m_AppBuildTestApkVer;
    Engine::Ref<Engine::Text> m_Content;

    void Awake() override;
    void Init(const std::string& title, const std::string& buildStamp);
    void Refresh(const std::string& text, const Engine::Color& colour);
    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;
    void LateUpdate() override;
    // The button's click: opens the full window unless the press was a drag.
    void OnTap();

private:
    void Clamp();
    Engine::RectTransform* Rect() const;
    // The icon's pivot on the screen (the UI's world space).
    Engine::Vector3 WorldPosition() const;
    static Engine::Vector3 PointerPosition();
    struct State {
        std::optional<Engine::Vector3> dragStart;
        Engine::Vector3 downPosition;
        Engine::Vector2 lastParentSize;
        Engine::Ref<Engine::RectTransform> parent;
        bool clickBound = false;
    };
    DebuggerFresh<State> state_;
};

BOOST_DESCRIBE_STRUCT(DebuggerWindowIconBtn, (), (parentUpHandler, parentDownHandler))
BOOST_DESCRIBE_STRUCT(DebuggerWindowIcon, (), (m_Btn, m_Title, m_AppBuildTestApkVer, m_Content))

}  // namespace GameFramework
