// Injected input: touches, pointer, buttons and keys applied at the next frame.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "tests/platform/PlatformTestUtil.h"

using namespace Engine;
using namespace PlatformTest;

namespace {

// Injects touches, mouse, keys, scroll and GUI events, steps the engine loop and checks what the
// input queries and behaviours see. Injected input is queued in static state until a step applies
// it, so an injection has to come before the step whose frame is examined. A further step without
// new input shows what lasts, such as held buttons and the pointer position, and what ends with
// the frame, such as touches, down and up edges and scroll.
class InputTest : public PlatformFixture {};

TEST_F(InputTest, InjectedInputAppliesToTheNextFrame) {
    // Finger id 3 at index 0 keeps the id and the index apart in the checks below.
    Input::InjectTouch(Touch{3, Vector2(10, 20), Vector2(), TouchPhase::Began});
    Input::InjectMousePosition(Vector2(5, 6));
    Input::InjectMouseButton(0, true);
    Input::InjectKey("space", true);
    EXPECT_EQ(Input::touchCount(), 0);
    EngineLoop::Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    // Index 5 is out of range with one touch; the query gives a touch with finger id 0 instead of
    // failing.
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
    EXPECT_TRUE(Input::mousePosition() == Vector3(5, 6, 0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKeyDown("space"));
    // Nothing is injected before this step, so the down edges end while the held state carries
    // over.
    EngineLoop::Step();
    EXPECT_EQ(Input::touchCount(), 0);  // touches last one frame
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));  // still held
    EXPECT_TRUE(Input::GetKey("space"));
    EXPECT_FALSE(Input::GetKeyDown("space"));
    Input::InjectMouseButton(0, false);
    Input::InjectKey("space", false);
    EngineLoop::Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKeyUp("space"));
    EXPECT_TRUE(Input::mousePosition() == Vector3(5, 6, 0));  // the pointer stays
}

// Three touches with ids 0, 1 and 2 are injected in both rows. With multi-touch off the count
// drops to 1, and the touch kept is the one injected first, id 0.
TEST_F(InputTest, MultiTouchOffReportsOnlyTheFirstTouch) {
    struct Case {
        bool multi;
        int expected;
    } cases[] = {{true, 3}, {false, 1}};
    for (const auto& c : cases) {
        Input::setMultiTouchEnabled(c.multi);
        for (int i = 0; i < 3; ++i) Input::InjectTouch(Touch{i, Vector2(float(i), 0), Vector2(), TouchPhase::Moved});
        EngineLoop::Step();
        ASSERT_EQ(Input::touchCount(), c.expected) << c.multi;
        EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    }
}

// Scroll amounts injected before one step add up, 0.25 + 0.5 = 0.75, and the axis is back at zero
// a frame later.
TEST_F(InputTest, WheelAxisCarriesTheFrameScroll) {
    Input::InjectScroll(0.25f);
    Input::InjectScroll(0.5f);
    EngineLoop::Step();
    EXPECT_FLOAT_EQ(Input::GetAxis(Input::kScrollAxis), 0.75f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EngineLoop::Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
}

// Letters and digits give their ASCII codes, and f1 to f12 run from 282 to 293. Names are case
// sensitive, so "a" gives 97 but "A" gives 0. Zero is also the answer for a function key past f12,
// for "fx" and for unknown names.
TEST_F(InputTest, KeyNamesMapToTheirCodes) {
    struct Case {
        const char* name;
        int code;
    } cases[] = {{"a", 97},     {"z", 122},    {"0", 48},        {"9", 57},         {"space", 32},
                 {"return", 13}, {"escape", 27}, {"backspace", 8}, {"up", 273},       {"left", 276},
                 {"f1", 282},   {"f12", 293},  {"left shift", 304}, {"right alt", 307}, {"A", 0},
                 {"f13", 0},    {"", 0},       {"fx", 0},         {"unknown", 0}};
    for (const auto& c : cases) EXPECT_EQ(static_cast<int>(KeyCodeFromName(c.name)), c.code) << c.name;
}

// Records the GUI events it is handed, with the frame phase it saw them in.
class GuiRecorder : public Engine::Cloneable<GuiRecorder> {
public:
    std::string label;
    // Set by the late update and cleared by the test, so it tells whether OnGUI ran before or
    // after that phase of the frame.
    bool lateSeen = false;
    void LateUpdate() override { lateSeen = true; }
    // Writes label:type/keyCode/character and the phase, for example "a:4/97/0 after-late". The
    // current event is read without a null check, which holds only while OnGUI is called from
    // inside the GUI pass.
    void OnGUI() override {
        const Event* e = Event::current();
        Record(label + ":" + std::to_string(static_cast<int>(e->type)) + "/" +
               std::to_string(static_cast<int>(e->keyCode)) + "/" + std::to_string(static_cast<int>(e->character)) +
               (lateSeen ? " after-late" : " before-late"));
    }
};

TEST_F(InputTest, GuiEventsReachEveryBehaviourOneByOneAfterTheLateCallbacks) {
    auto* go = GameObject::Create("gui");
    auto* a = go->AddComponent<GuiRecorder>();
    a->label = "a";
    auto* b = GameObject::Create("gui2")->AddComponent<GuiRecorder>();
    b->label = "b";
    EngineLoop::Step();  // both started
    Events().clear();
    // The step above already ran the late update. Without this reset the flags would still be set
    // and "after-late" would prove nothing.
    a->lateSeen = b->lateSeen = false;
    Input::InjectKey("a", true);
    Input::InjectCharacter(U'a');
    Input::InjectKey("a", true);  // a repeat: a GUI event, no new key-down state
    Input::InjectKey("a", false);
    Input::InjectGuiEvent(Event{EventType::Repaint, KeyCode::None, 0});
    EXPECT_EQ(Event::current(), nullptr);
    EngineLoop::Step();
    EXPECT_EQ(Event::current(), nullptr);  // only inside the pass
    // Five events times two behaviours make ten lines: an event reaches a and then b before the
    // next event begins. Type 4 is a key down, 5 a key up and 7 a repaint. The injected character
    // arrives as a key down with key code 0 and character 97.
    const std::vector<std::string> expected = {
        "a:4/97/0 after-late", "b:4/97/0 after-late", "a:4/0/97 after-late", "b:4/0/97 after-late",
        "a:4/97/0 after-late", "b:4/97/0 after-late", "a:5/97/0 after-late", "b:5/97/0 after-late",
        "a:7/0/0 after-late",  "b:7/0/0 after-late"};
    EXPECT_EQ(Events(), expected);
    Events().clear();
    EngineLoop::Step();
    EXPECT_TRUE(Events().empty());  // no events, no pass
    // A disabled behaviour gets no GUI events, so only a records the key, whose code is 98.
    b->setEnabled(false);
    Input::InjectKey("b", true);
    EngineLoop::Step();
    EXPECT_EQ(Events(), std::vector<std::string>{"a:4/98/0 after-late"});
}

}  // namespace
