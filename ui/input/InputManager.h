#pragma once
// The input manager: turns the engine's touches, left mouse button, wheel and GUI
// key events into calls on fourteen listener lists. A component on its own
// persistent object "InputManager", made on first use and kept across scene loads.
//
// Paths. On Android and iOS the touch path runs every frame, elsewhere the mouse
// path (the left button stands in for one finger, the wheel for the pinch); the
// key path runs for every GUI event on every platform.
//  - Touch, one touch: began -> touch begin; moved -> move; stationary -> hold;
//    ended -> touch end, then click when it ended less than MoveStep pixels from
//    its press; cancelled -> nothing. Sets MulTouchLen to 1.
//  - Touch, several: the touches neither ended nor cancelled make a new shared
//    list (handed to listeners and never changed afterwards); with two or more,
//    multi-touch move when one moved (then the pinch: the change of the distance
//    between the first two against the last multi-touch frame's list, / 50, to
//    the scale list when not 0), else multi-touch hold.
//  - Touch, none: multi-touch end once when MulTouchLen was above 0 (so also once
//    after every single touch).
//  - Mouse: down -> begin; up -> click when near the press, then end; held ->
//    move when the pointer moved since the last frame, else hold; a wheel value
//    not 0 -> scale.
//  - Keys: a key-down of a key not held appends it and fires key down; a key-up
//    fires key up and drops it; then, while keys are held, key hold with the
//    manager's own held list. Events that are no key events fire nothing.
// The multi-touch begin and touch debug lists are kept but never fired.
//
// Lists keep duplicates; removal takes out the last equal entry; a fire runs over
// the list as it was when it began. The lists live for the run (a re-created
// manager keeps them); Shutdown empties them.
#include <memory>
#include <string>
#include <vector>

#include "core/events/DelegateList.h"
#include "platform/GameObject.h"
#include "platform/Input.h"

namespace GameFramework {

struct MulTouchData {
    int id = 0;  // index among the frame's touches, ended and cancelled ones counted
    float x = 0;
    float y = 0;
};

using MulTouchList = std::shared_ptr<const std::vector<MulTouchData>>;

class InputManager : public Engine::Behaviour {
public:
    static constexpr const char* kObjectName = "InputManager";
    static inline int MoveStep = 50;

    using OnTouchHandle = Engine::Delegate<void(float, float)>;
    using OnTouchDebugHandle = Engine::Delegate<void(const std::string&)>;
    using OnMulTouchHandle = Engine::Delegate<void(int, const MulTouchList&)>;
    using OnMulTouchEndHandle = Engine::Delegate<void()>;
    using OnScaleHandle = Engine::Delegate<void(float)>;
    using OnKeyHandle = Engine::Delegate<void(Engine::KeyCode)>;
    using OnKeyHoldHandle = Engine::Delegate<void(const std::vector<Engine::KeyCode>&)>;

    // The live manager; finds or makes the object "InputManager" and its component
    // when there is none (none yet, or its object was destroyed).
    static InputManager& Instance();

    static void AddTouchBeginListener(const OnTouchHandle& h);
    static void RemoveTouchBeginListener(const OnTouchHandle& h);
    static void AddTouchHoldListener(const OnTouchHandle& h);
    static void RemoveTouchHoldListener(const OnTouchHandle& h);
    static void AddTouchMoveListener(const OnTouchHandle& h);
    static void RemoveTouchMoveListener(const OnTouchHandle& h);
    static void AddTouchEndListener(const OnTouchHandle& h);
    static void RemoveTouchEndListener(const OnTouchHandle& h);
    static void AddClickListener(const OnTouchHandle& h);
    static void RemoveClickListener(const OnTouchHandle& h);
    static void AddTouchDebugListener(const OnTouchDebugHandle& h);
    static void RemoveTouchDebugListener(const OnTouchDebugHandle& h);
    static void AddMulTouchBeginListener(const OnMulTouchHandle& h);
    static void RemoveMulTouchBeginListener(const OnMulTouchHandle& h);
    static void AddMulTouchHoldListener(const OnMulTouchHandle& h);
    static void RemoveMulTouchHoldListener(const OnMulTouchHandle& h);
    static void AddMulTouchMoveListener(const OnMulTouchHandle& h);
    static void RemoveMulTouchMoveListener(const OnMulTouchHandle& h);
    static void AddMulTouchEndListener(const OnMulTouchEndHandle& h);
    static void RemoveMulTouchEndListener(const OnMulTouchEndHandle& h);
    static void AddScaleListener(const OnScaleHandle& h);
    static void RemoveScaleListener(const OnScaleHandle& h);
    static void AddKeyUpListener(const OnKeyHandle& h);
    static void RemoveKeyUpListener(const OnKeyHandle& h);
    static void AddKeyHoldListener(const OnKeyHoldHandle& h);
    static void RemoveKeyHoldListener(const OnKeyHoldHandle& h);
    static void AddKeyDownListener(const OnKeyHandle& h);
    static void RemoveKeyDownListener(const OnKeyHandle& h);

    float MouseX() const { return mouseX_; }
    float MouseY() const { return mouseY_; }
    int MulTouchLen() const { return mulTouchLen_; }
    Engine::KeyCode LastKeyCode() const { return lastKeyCode_; }

    // The per-frame step: the touch path on Android and iOS, else the mouse path.
    void CheckTouch();
    void GetTouchInput();
    void GetMouseInput();
    // One GUI event (Engine::Event::current()).
    void GetKeyInput();
    // Empties the fourteen lists; positions, counts, held keys and the multi-touch
    // list stay.
    void Shutdown();
    // Empties the lists, forgets the instance and puts MoveStep back (tests).
    static void ResetForTests();

    void Update() override { CheckTouch(); }
    void OnGUI() override { GetKeyInput(); }

private:
    void FireTouch(const DelegateList<void(float, float)>& list) const { list.Invoke(mouseX_, mouseY_); }
    void CheckKeyHold();

    float mouseX_ = 0, mouseY_ = 0;
    Engine::KeyCode lastKeyCode_ = Engine::KeyCode::None;
    std::unique_ptr<std::vector<Engine::KeyCode>> heldKeys_;
    float pressX_ = 0, pressY_ = 0, pressZ_ = 0;
    int mulTouchLen_ = 0;
    MulTouchList mulTouches_;
    float lastMouseX_ = 0, lastMouseY_ = 0;
};

}  // namespace GameFramework
