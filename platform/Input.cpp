/*
 * Input is double buffered: the Inject calls write to pending fields and event lists, and
 * BeginFrame moves them into the fields that the query methods read. Queries therefore give the
 * same answers throughout a frame, whatever is injected meanwhile. All of it sits in one static
 * InputState without a lock, so calls have to come from one thread.
 */
#include "platform/Input.h"

#include <algorithm>
#include <set>
#include <unordered_map>

namespace Engine {
namespace {
// The next fields and the two event lists collect input for the coming frame. held and buttons
// last across frames, while the down and up sets are rebuilt by BeginFrame.
struct InputState {
    std::vector<Touch> touches, nextTouches;
    bool multiTouch = true;
    Vector2 mouse, nextMouse;
    bool buttons[3] = {false, false, false};
    bool down[3] = {false, false, false};
    bool up[3] = {false, false, false};
    std::vector<std::pair<int, bool>> buttonEvents;
    float scroll = 0, nextScroll = 0;
    std::set<std::string> held, keysDown, keysUp;
    std::vector<std::pair<std::string, bool>> keyEvents;
    std::vector<Event> gui, nextGui;
    const Event* current = nullptr;
};
InputState& I() {
    static InputState s;
    return s;
}
}  // namespace

KeyCode KeyCodeFromName(const std::string& name) {
    // Letters and digits share their ASCII values with KeyCode, so "a" becomes 97 by a plain cast.
    // An upper-case letter or a punctuation mark gives None.
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(c);
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(c);
        return KeyCode::None;
    }
    static const std::unordered_map<std::string, KeyCode> named = {
        {"space", KeyCode::Space},         {"return", KeyCode::Return},         {"escape", KeyCode::Escape},
        {"backspace", KeyCode::Backspace}, {"tab", KeyCode::Tab},               {"delete", KeyCode::Delete},
        {"up", KeyCode::UpArrow},          {"down", KeyCode::DownArrow},        {"left", KeyCode::LeftArrow},
        {"right", KeyCode::RightArrow},    {"left shift", KeyCode::LeftShift},  {"right shift", KeyCode::RightShift},
        {"left ctrl", KeyCode::LeftControl}, {"right ctrl", KeyCode::RightControl}, {"left alt", KeyCode::LeftAlt},
        {"right alt", KeyCode::RightAlt},
    };
    if (auto it = named.find(name); it != named.end()) return it->second;
    if (name.size() <= 3 && name[0] == 'f') {
        int n = 0;
        for (size_t i = 1; i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9') return KeyCode::None;
            n = n * 10 + (name[i] - '0');
        }
        // "f12" gives n = 12 and so 282 + 12 - 1 = 293, which is F12; "f0" and "f13" fall through
        // to None.
        if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
    }
    return KeyCode::None;
}

const Event* Event::current() { return I().current; }

int Input::touchCount() { return static_cast<int>(I().touches.size()); }
Touch Input::GetTouch(int index) {
    auto& t = I().touches;
    // An index out of range gives a default Touch, whose phase is Began, so callers should check
    // touchCount first.
    if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
    return t[static_cast<size_t>(index)];
}
const std::vector<Touch>& Input::touches() { return I().touches; }
bool Input::touchSupported() { return true; }
bool Input::multiTouchEnabled() { return I().multiTouch; }
// Takes effect at the next BeginFrame; the current frame's touches stay as they are.
void Input::setMultiTouchEnabled(bool on) { I().multiTouch = on; }

Vector3 Input::mousePosition() { return {I().mouse.x, I().mouse.y, 0}; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && I().buttons[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && I().down[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && I().up[b]; }
float Input::mouseScrollDelta() { return I().scroll; }
float Input::GetAxis(std::string_view axis) { return axis == kScrollAxis ? I().scroll : 0.0f; }

bool Input::GetKey(const std::string& k) { return I().held.count(k) > 0; }
bool Input::GetKeyDown(const std::string& k) { return I().keysDown.count(k) > 0; }
bool Input::GetKeyUp(const std::string& k) { return I().keysUp.count(k) > 0; }

void Input::InjectTouch(const Touch& t) { I().nextTouches.push_back(t); }
void Input::InjectMousePosition(Vector2 p) { I().nextMouse = p; }
void Input::InjectMouseButton(int button, bool down) { I().buttonEvents.emplace_back(button, down); }
void Input::InjectScroll(float d) { I().nextScroll += d; }
void Input::InjectKey(const std::string& key, bool down) {
    I().keyEvents.emplace_back(key, down);
    // Queued without looking at held, which is why a repeat still produces a GUI event. A name
    // without a key code is sent as None, though GetKey still finds it by name.
    I().nextGui.push_back(Event{down ? EventType::KeyDown : EventType::KeyUp, KeyCodeFromName(key), 0});
}
void Input::InjectCharacter(char32_t c) { I().nextGui.push_back(Event{EventType::KeyDown, KeyCode::None, c}); }
void Input::InjectGuiEvent(const Event& e) { I().nextGui.push_back(e); }

void Input::BeginFrame() {
    auto& s = I();
    // Touches do not carry over: one that is not injected again is gone next frame. The mouse
    // position below stays until a new one is injected.
    s.touches.swap(s.nextTouches);
    s.nextTouches.clear();
    if (!s.multiTouch && s.touches.size() > 1) s.touches.resize(1);
    s.mouse = s.nextMouse;
    s.scroll = s.nextScroll;
    s.nextScroll = 0;
    for (int b = 0; b < 3; ++b) s.down[b] = s.up[b] = false;
    // Events are replayed in order against the held state, so a press and release within one frame
    // set both down and up and leave the button not held. A second press of a held button sets
    // nothing.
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
    // Events injected during the GUI pass land in nextGui and wait a frame. Event::current()
    // points into gui, so BeginFrame must not run while events are being delivered.
    s.gui.swap(s.nextGui);
    s.nextGui.clear();
}

const std::vector<Event>& Input::guiEvents() { return I().gui; }
void Input::SetCurrentEvent(const Event* e) { I().current = e; }

void Input::ResetForTests() { I() = InputState{}; }

}  // namespace Engine
