/*
 * Turns the engine's polled touches, mouse state and key events into calls on shared listener
 * lists. CheckTouch picks touch or mouse by platform, and both paths feed the same touch, click
 * and scale lists, so a listener need not know the device. Positions and the press point are kept
 * in the manager between frames, because clicks, moves and pinches are found by comparing the
 * current frame with earlier ones. The lists live outside the component, so replacing the manager
 * does not lose them.
 */
#include "ui/input/InputManager.h"

#include <algorithm>
#include <cmath>

#include "core/base/PersistentComponent.h"
#include "platform/Application.h"

namespace GameFramework {
namespace {

using Engine::KeyCode;

// The listener lists, in the manager's order; they live for the run.
struct Lists {
    // Shutdown and ResetForTests replace the whole struct, so a list added here is cleared with
    // the others.
    DelegateList<void(float, float)> touchBegin, touchHold, touchMove, touchEnd, click;
    DelegateList<void(const std::string&)> touchDebug;
    DelegateList<void(int, const MulTouchList&)> mulTouchBegin, mulTouchHold, mulTouchMove;
    DelegateList<void()> mulTouchEnd;
    DelegateList<void(float)> scale;
    DelegateList<void(KeyCode)> keyUp;
    DelegateList<void(const std::vector<KeyCode>&)> keyHold;
    DelegateList<void(KeyCode)> keyDown;
};

Lists& L() {
    static Lists& lists = *new Lists();  // lives for the whole run
    return lists;
}

Engine::Ref<InputManager>& InstanceRef() {
    static Engine::Ref<InputManager> instance;
    return instance;
}

float Distance(float ax, float ay, float bx, float by) { return std::hypot(ax - bx, ay - by); }

}  // namespace

InputManager& InputManager::Instance() { return PersistentComponent(InstanceRef(), kObjectName); }

// One use makes an add and remove pair: TouchBegin with touchBegin gives AddTouchBeginListener and
// RemoveTouchBeginListener. Both ask for the manager first, so subscribing also calls for the
// component that feeds the lists.
#define GF_INPUT_LIST(Name, list, Handle)                                                             \
    void InputManager::Add##Name##Listener(const Handle& h) { (void)Instance(); L().list.Add(h); }    \
    void InputManager::Remove##Name##Listener(const Handle& h) { (void)Instance(); L().list.Remove(h); }
GF_INPUT_LIST(TouchBegin, touchBegin, OnTouchHandle)
GF_INPUT_LIST(TouchHold, touchHold, OnTouchHandle)
GF_INPUT_LIST(TouchMove, touchMove, OnTouchHandle)
GF_INPUT_LIST(TouchEnd, touchEnd, OnTouchHandle)
GF_INPUT_LIST(Click, click, OnTouchHandle)
GF_INPUT_LIST(TouchDebug, touchDebug, OnTouchDebugHandle)
GF_INPUT_LIST(MulTouchBegin, mulTouchBegin, OnMulTouchHandle)
GF_INPUT_LIST(MulTouchHold, mulTouchHold, OnMulTouchHandle)
GF_INPUT_LIST(MulTouchMove, mulTouchMove, OnMulTouchHandle)
GF_INPUT_LIST(MulTouchEnd, mulTouchEnd, OnMulTouchEndHandle)
GF_INPUT_LIST(Scale, scale, OnScaleHandle)
GF_INPUT_LIST(KeyUp, keyUp, OnKeyHandle)
GF_INPUT_LIST(KeyHold, keyHold, OnKeyHoldHandle)
GF_INPUT_LIST(KeyDown, keyDown, OnKeyHandle)
#undef GF_INPUT_LIST

void InputManager::CheckTouch() {
    const auto p = Engine::Application::platform();
    if (p == Engine::RuntimePlatform::Android || p == Engine::RuntimePlatform::IPhonePlayer)
        GetTouchInput();
    else
        GetMouseInput();
}

void InputManager::GetTouchInput() {
    const auto& touches = Engine::Input::touches();
    const size_t n = touches.size();
    if (n == 1) {
        // Remembers that a touch was down, so the first frame without touches enters the last
        // branch below.
        mulTouchLen_ = 1;
        const Engine::Touch& t = touches[0];
        mouseX_ = t.position.x;
        mouseY_ = t.position.y;
        switch (t.phase) {
            case Engine::TouchPhase::Began:
                pressX_ = mouseX_;
                pressY_ = mouseY_;
                pressZ_ = 0;
                FireTouch(L().touchBegin);
                break;
            case Engine::TouchPhase::Ended:
                FireTouch(L().touchEnd);
                // A click is a release strictly nearer to the press point than MoveStep. With a
                // MoveStep of 50, moving 30 across and 40 up is a distance of exactly 50 and no
                // click. Here the click follows touchEnd; on the mouse path it comes first.
                if (Distance(pressX_, pressY_, mouseX_, mouseY_) < static_cast<float>(MoveStep)) FireTouch(L().click);
                break;
            case Engine::TouchPhase::Moved: FireTouch(L().touchMove); break;
            case Engine::TouchPhase::Stationary: FireTouch(L().touchHold); break;
            case Engine::TouchPhase::Canceled: break;
        }
        return;
    }
    if (n > 1) {
        mulTouchLen_ = 0;
        // Keeps last frame's list alive for the pinch comparison after mulTouches_ is replaced. A
        // new list is built each frame, so one that a listener has kept does not change under it.
        const MulTouchList previous = mulTouches_;
        auto current = std::make_shared<std::vector<MulTouchData>>();
        bool moved = false;
        for (size_t i = 0; i < n; ++i) {
            const Engine::Touch& t = touches[i];
            // Lifted and cancelled fingers do not count, so two touches with one ending leave a
            // length of 1 and no move or hold call.
            if (t.phase == Engine::TouchPhase::Ended || t.phase == Engine::TouchPhase::Canceled) continue;
            ++mulTouchLen_;
            // The first value is the index in this frame's touch array.
            current->push_back(MulTouchData{static_cast<int>(i), t.position.x, t.position.y});
            if (t.phase == Engine::TouchPhase::Moved) moved = true;
        }
        mulTouches_ = current;
        if (mulTouchLen_ < 2) return;
        if (moved) {
            L().mulTouchMove.Invoke(mulTouchLen_, mulTouches_);
            // The first multi-touch frame has no earlier list, so it can send a move but no scale.
            if (previous && !L().scale.Empty() && previous->size() >= 2) {
                const auto& c = *mulTouches_;
                const auto& o = *previous;
                // Positive when the first two fingers spread: a gap growing from 100 to 150 gives
                // 1.0, and one shrinking from 100 to 75 gives -0.5.
                const float delta =
                    (Distance(c[0].x, c[0].y, c[1].x, c[1].y) - Distance(o[0].x, o[0].y, o[1].x, o[1].y)) / 50.0f;
                if (delta != 0) L().scale.Invoke(delta);
            }
        } else {
            L().mulTouchHold.Invoke(mulTouchLen_, mulTouches_);
        }
        return;
    }
    // Clearing the length first makes this a single call, however many empty frames follow.
    if (mulTouchLen_ > 0) {
        mulTouchLen_ = 0;
        L().mulTouchEnd.Invoke();
    }
}

void InputManager::GetMouseInput() {
    const Engine::Vector3 m = Engine::Input::mousePosition();
    if (Engine::Input::GetMouseButtonDown(0)) {
        // Setting all three positions alike makes the first held frame compare with the press
        // point, so a still button reports a hold.
        mouseX_ = lastMouseX_ = pressX_ = m.x;
        mouseY_ = lastMouseY_ = pressY_ = m.y;
        pressZ_ = m.z;
        FireTouch(L().touchBegin);
    } else if (Engine::Input::GetMouseButtonUp(0)) {
        mouseX_ = m.x;
        mouseY_ = m.y;
        if (Distance(pressX_, pressY_, mouseX_, mouseY_) < static_cast<float>(MoveStep)) FireTouch(L().click);
        lastMouseX_ = mouseX_;
        lastMouseY_ = mouseY_;
        FireTouch(L().touchEnd);
    } else if (Engine::Input::GetMouseButton(0)) {
        // The old position must be saved before it is overwritten, or every held frame would look
        // still.
        lastMouseX_ = mouseX_;
        lastMouseY_ = mouseY_;
        mouseX_ = m.x;
        mouseY_ = m.y;
        if (mouseX_ != lastMouseX_ || mouseY_ != lastMouseY_)
            FireTouch(L().touchMove);
        else
            FireTouch(L().touchHold);
    }
    // The wheel is read whatever the button does and shares the scale list with the pinch.
    const float wheel = Engine::Input::GetAxis(Engine::Input::kScrollAxis);
    if (wheel != 0) L().scale.Invoke(wheel);
}

void InputManager::GetKeyInput() {
    if (!heldKeys_) heldKeys_ = std::make_unique<std::vector<KeyCode>>();
    const Engine::Event* e = Engine::Event::current();
    if (!e || !e->isKey()) return;
    if (e->keyCode != KeyCode::None) {
        lastKeyCode_ = e->keyCode;
        auto& held = *heldKeys_;
        const auto it = std::find(held.begin(), held.end(), e->keyCode);
        if (e->type == Engine::EventType::KeyDown) {
            // A repeated key-down for a key already held is not reported again.
            if (it == held.end()) {
                held.push_back(e->keyCode);
                L().keyDown.Invoke(e->keyCode);
            }
        } else {
            L().keyUp.Invoke(e->keyCode);
            // A key-up listener may have changed the held list through another event;
            // look the key up again.
            const auto again = std::find(held.begin(), held.end(), e->keyCode);
            if (again != held.end()) held.erase(again);
        }
    }
    // Reached for every key event, even one with KeyCode::None, and after the list is updated: a
    // new key is in its first hold call, a released one is not.
    CheckKeyHold();
}

void InputManager::CheckKeyHold() {
    if (heldKeys_ && !heldKeys_->empty() && !L().keyHold.Empty()) L().keyHold.Invoke(*heldKeys_);
}

void InputManager::Shutdown() { L() = Lists{}; }

void InputManager::ResetForTests() {
    L() = Lists{};
    // Lets go of the manager, so the next Instance call starts from an empty reference.
    InstanceRef() = {};
    MoveStep = 50;
}

}  // namespace GameFramework
