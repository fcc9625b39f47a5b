#include "platform/Input.h"

#include <algorithm>
#include <set>

namespace Engine {
namespace {
struct InputState {
    std::vector<Touch> touches, nextTouches;
    Vector2 mouse, nextMouse;
    bool buttons[3] = {false, false, false};
    bool down[3] = {false, false, false};
    bool up[3] = {false, false, false};
    std::vector<std::pair<int, bool>> buttonEvents;
    float scroll = 0, nextScroll = 0;
    std::set<std::string> held, keysDown, keysUp;
    std::vector<std::pair<std::string, bool>> keyEvents;
};
InputState& I() {
    static InputState s;
    return s;
}
}  // namespace

int Input::touchCount() { return static_cast<int>(I().touches.size()); }
Touch Input::GetTouch(int index) {
    auto& t = I().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
    return t[static_cast<size_t>(index)];
}
const std::vector<Touch>& Input::touches() { return I().touches; }
bool Input::touchSupported() { return true; }

Vector3 Input::mousePosition() { return {I().mouse.x, I().mouse.y, 0}; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && I().buttons[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && I().down[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && I().up[b]; }
float Input::mouseScrollDelta() { return I().scroll; }

bool Input::GetKey(const std::string& k) { return I().held.count(k) > 0; }
bool Input::GetKeyDown(const std::string& k) { return I().keysDown.count(k) > 0; }
bool Input::GetKeyUp(const std::string& k) { return I().keysUp.count(k) > 0; }

void Input::InjectTouch(const Touch& t) { I().nextTouches.push_back(t); }
void Input::InjectMousePosition(Vector2 p) { I().nextMouse = p; }
void Input::InjectMouseButton(int button, bool down) { I().buttonEvents.emplace_back(button, down); }
void Input::InjectScroll(float d) { I().nextScroll += d; }
void Input::InjectKey(const std::string& key, bool down) { I().keyEvents.emplace_back(key, down); }

void Input::BeginFrame() {
    auto& s = I();
    s.touches = std::move(s.nextTouches);
    s.nextTouches.clear();
    s.mouse = s.nextMouse;
    s.scroll = s.nextScroll;
    s.nextScroll = 0;
    for (int b = 0; b < 3; ++b) s.down[b] = s.up[b] = false;
    for (auto [b, d] : s.buttonEvents) {
        if (b < 0 || b >= 3) continue;
        if (d && !s.buttons[b]) s.down[b] = true;
        if (!d && s.buttons[b]) s.up[b] = true;
        s.buttons[b] = d;
    }
    s.buttonEvents.clear();
    s.keysDown.clear();
    s.keysUp.clear();
    for (auto& [k, d] : s.keyEvents) {
        if (d && !s.held.count(k)) {
            s.keysDown.insert(k);
            s.held.insert(k);
        } else if (!d && s.held.count(k)) {
            s.keysUp.insert(k);
            s.held.erase(k);
        }
    }
    s.keyEvents.clear();
}

void Input::ResetForTests() { I() = InputState{}; }

}  // namespace Engine
