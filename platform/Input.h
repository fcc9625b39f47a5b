#pragma once
// Input of the engine stand-in: touches, mouse, wheel and keys, injected by tests
// or the window and applied in the input phase (3) of the next frame.
//
// GUI events. Besides the per-frame state, every key change and typed character
// becomes a GUI event; the frame's GUI events are delivered one by one, in
// injection order, in the GUI pass that follows the late callbacks and the tweens
// (phase 7, before the end of frame): for each event, Event::current() is set and
// every started, active and enabled behaviour gets OnGUI() in creation order.
// Outside the pass Event::current() is null. A frame without GUI events has no
// GUI pass.
//
// Key codes are this stand-in's own numbering (KeyCode below): 0 is no key,
// letters are the lower-case ASCII codes 97..122, digits 48..57, the control keys
// their ASCII codes (backspace 8, tab 9, return 13, escape 27, space 32, delete
// 127), arrows 273..276, shift/control/alt 303..308, function keys 282..293.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    UpArrow = 273, DownArrow = 274, RightArrow = 275, LeftArrow = 276,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    RightShift = 303, LeftShift = 304, RightControl = 305, LeftControl = 306, RightAlt = 307, LeftAlt = 308,
};

// The key code of a key name ("a", "7", "space", "return", "escape", "backspace",
// "tab", "delete", "up", "down", "left", "right", "f1".."f12", "left shift",
// "right shift", "left ctrl", "right ctrl", "left alt", "right alt"); None for
// any other name.
KeyCode KeyCodeFromName(const std::string& name);

enum class EventType { MouseDown = 0, MouseUp = 1, MouseMove = 2, MouseDrag = 3, KeyDown = 4, KeyUp = 5, ScrollWheel = 6, Repaint = 7, Layout = 8 };

// One GUI event.
struct Event {
    EventType type = EventType::Layout;
    KeyCode keyCode = KeyCode::None;
    char32_t character = 0;

    bool isKey() const { return type == EventType::KeyDown || type == EventType::KeyUp; }
    // The event being delivered in the GUI pass; null outside it.
    static const Event* current();
};

class Input {
public:
    // The axis that carries the wheel.
    static constexpr const char* kScrollAxis = "Mouse ScrollWheel";

    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool touchSupported();
    // With multi-touch off the frame reports only the first injected touch.
    static bool multiTouchEnabled();
    static void setMultiTouchEnabled(bool on);

    static Vector3 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static float mouseScrollDelta();
    // kScrollAxis gives the frame's wheel delta; any other axis 0.
    static float GetAxis(std::string_view axis);

    static bool GetKey(const std::string& key);
    static bool GetKeyDown(const std::string& key);
    static bool GetKeyUp(const std::string& key);

    // Injection: each call describes the next frame's input.
    static void InjectTouch(const Touch& t);
    static void InjectMousePosition(Vector2 p);
    static void InjectMouseButton(int button, bool down);
    static void InjectScroll(float delta);
    // A key going down or up; also queues its GUI event (KeyDown or KeyUp with the
    // key's code). A down of a held key is a repeat: no new key-down state, but a
    // KeyDown GUI event again.
    static void InjectKey(const std::string& key, bool down);
    // A typed character: a KeyDown GUI event without a key code.
    static void InjectCharacter(char32_t c);
    // Any GUI event, as given.
    static void InjectGuiEvent(const Event& e);

    // Applies the injected events (the frame loop's input phase).
    static void BeginFrame();
    // The frame's GUI events, in order (read by the GUI pass).
    static const std::vector<Event>& guiEvents();
    // Runs fn for each of the frame's GUI events with Event::current() set to it.
    template <class F>
    static void DeliverGuiEvents(F&& fn) {
        for (size_t i = 0; i < guiEvents().size(); ++i) {
            SetCurrentEvent(&guiEvents()[i]);
            fn();
        }
        SetCurrentEvent(nullptr);
    }
    // Back to the start values (tests).
    static void ResetForTests();

private:
    static void SetCurrentEvent(const Event* e);
};

}  // namespace Engine
