// The input manager over scripted frames: the touch path (Android), the mouse path
// (a desktop platform) and GUI key events.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "tests/support/FrameworkTest.h"
#include "ui/input/InputManager.h"

using namespace GameFramework;
using Engine::Input;
using Engine::KeyCode;
using Engine::Touch;
using Engine::TouchPhase;
using Engine::Vector2;

namespace InputManagerTests {
namespace {

std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Listens on every list and writes what it hears.
struct Log {
    std::vector<std::string> lines;
    void Begin(float x, float y) { lines.push_back("begin " + Num(x) + "," + Num(y)); }
    void Hold(float x, float y) { lines.push_back("hold " + Num(x) + "," + Num(y)); }
    void Move(float x, float y) { lines.push_back("move " + Num(x) + "," + Num(y)); }
    void End(float x, float y) { lines.push_back("end " + Num(x) + "," + Num(y)); }
    void Click(float x, float y) { lines.push_back("click " + Num(x) + "," + Num(y)); }
    void Debug(const std::string& t) { lines.push_back("debug " + t); }
    static std::string Touches(const char* what, int n, const MulTouchList& list) {
        std::string s = std::string(what) + " " + std::to_string(n) + " [";
        for (const auto& t : *list) s += std::to_string(t.id) + ":" + Num(t.x) + "," + Num(t.y) + " ";
        return s + "]";
    }
    void MulBegin(int n, const MulTouchList& l) { lines.push_back(Touches("mulbegin", n, l)); }
    void MulHold(int n, const MulTouchList& l) { lines.push_back(Touches("mulhold", n, l)); }
    void MulMove(int n, const MulTouchList& l) { lines.push_back(Touches("mulmove", n, l)); }
    void MulEnd() { lines.push_back("mulend"); }
    void Scale(float d) { lines.push_back("scale " + Num(d)); }
    void KeyUp(KeyCode k) { lines.push_back("up " + std::to_string(static_cast<int>(k))); }
    void KeyDown(KeyCode k) { lines.push_back("down " + std::to_string(static_cast<int>(k))); }
    void KeyHold(const std::vector<KeyCode>& held) {
        std::string s = "hold [";
        for (KeyCode k : held) s += std::to_string(static_cast<int>(k)) + " ";
        lines.push_back(s + "]");
    }

    void ListenToAll() {
        InputManager::AddTouchBeginListener({this, &Log::Begin});
        InputManager::AddTouchHoldListener({this, &Log::Hold});
        InputManager::AddTouchMoveListener({this, &Log::Move});
        InputManager::AddTouchEndListener({this, &Log::End});
        InputManager::AddClickListener({this, &Log::Click});
        InputManager::AddTouchDebugListener({this, &Log::Debug});
        InputManager::AddMulTouchBeginListener({this, &Log::MulBegin});
        InputManager::AddMulTouchHoldListener({this, &Log::MulHold});
        InputManager::AddMulTouchMoveListener({this, &Log::MulMove});
        InputManager::AddMulTouchEndListener({this, &Log::MulEnd});
        InputManager::AddScaleListener({this, &Log::Scale});
        InputManager::AddKeyUpListener({this, &Log::KeyUp});
        InputManager::AddKeyHoldListener({this, &Log::KeyHold});
        InputManager::AddKeyDownListener({this, &Log::KeyDown});
    }
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

Touch T(TouchPhase phase, float x, float y) { return Touch{0, Vector2(x, y), Vector2(), phase}; }
constexpr TouchPhase B = TouchPhase::Began, M = TouchPhase::Moved, S = TouchPhase::Stationary,
                     E = TouchPhase::Ended, C = TouchPhase::Canceled;

class InputManagerTest : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Engine::Application::setPlatform(Engine::RuntimePlatform::Android);
        log.ListenToAll();
        Engine::EngineLoop::Step();  // the manager's first frame
        log.Take();
    }
    // Runs one frame with these touches; returns what the listeners heard.
    std::vector<std::string> TouchFrame(const std::vector<Touch>& touches) {
        for (const auto& t : touches) Input::InjectTouch(t);
        Engine::EngineLoop::Step();
        return log.Take();
    }
    using Lines = std::vector<std::string>;
    Log log;
};

TEST_F(InputManagerTest, ScriptedTouchFrames) {
    struct Case {
        const char* name;
        std::vector<std::vector<Touch>> frames;
        std::vector<Lines> heard;  // per frame
    };
    const std::vector<Case> cases = {
        {"tap",
         {{T(B, 100, 100)}, {T(E, 110, 100)}, {}, {}},
         {{"begin 100,100"}, {"end 110,100", "click 110,100"}, {"mulend"}, {}}},
        {"release just short of the step",
         {{T(B, 0, 0)}, {T(E, 49.9f, 0)}},
         {{"begin 0,0"}, {"end 49.9,0", "click 49.9,0"}}},
        {"release at the step", {{T(B, 0, 0)}, {T(E, 30, 40)}}, {{"begin 0,0"}, {"end 30,40"}}},
        {"hold then move",
         {{T(B, 5, 5)}, {T(S, 5, 5)}, {T(M, 6, 5)}},
         {{"begin 5,5"}, {"hold 5,5"}, {"move 6,5"}}},
        {"cancelled", {{T(B, 5, 5)}, {T(C, 5, 5)}, {}}, {{"begin 5,5"}, {}, {"mulend"}}},
        {"two fingers lifted together",
         {{T(B, 0, 0), T(B, 100, 0)}, {T(E, 0, 0), T(E, 100, 0)}, {}},
         {{"mulhold 2 [0:0,0 1:100,0 ]"}, {}, {}}},
        {"a resting finger and a second one",
         {{T(B, 1, 1)}, {T(S, 1, 1), T(B, 50, 1)}},
         {{"begin 1,1"}, {"mulhold 2 [0:1,1 1:50,1 ]"}}},
        {"ended touches keep their index",
         {{T(E, 0, 0), T(M, 1, 0), T(S, 2, 0)}},
         // the pinch compares with the resting pair of the case before, however old
         {{"mulmove 2 [1:1,0 2:2,0 ]", "scale -0.96"}}},
        // one counted touch fires nothing but still counts, so the empty frame ends it
        {"one counted touch among several", {{T(E, 0, 0), T(S, 1, 0)}, {}}, {{}, {"mulend"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t f = 0; f < c.frames.size(); ++f) EXPECT_EQ(TouchFrame(c.frames[f]), c.heard[f]) << "frame " << f;
        TouchFrame({});  // clear the multi-touch count between cases
    }
}

TEST_F(InputManagerTest, PinchComparesTheFirstTwoFingersWithTheLastMultiTouchFrame) {
    // The first multi-touch frame has nothing to compare with.
    EXPECT_EQ(TouchFrame({T(M, 0, 0), T(M, 100, 0), T(M, 500, 500)}),
              (Lines{"mulmove 3 [0:0,0 1:100,0 2:500,500 ]"}));
    // Single touches and empty frames leave the old list as the reference.
    TouchFrame({T(B, 0, 0)});
    TouchFrame({});
    TouchFrame({});
    EXPECT_EQ(TouchFrame({T(S, 0, 0), T(M, 200, 0), T(M, 900, 0)}),
              (Lines{"mulmove 3 [0:0,0 1:200,0 2:900,0 ]", "scale 2"}));
    EXPECT_EQ(TouchFrame({T(S, 0, 0), T(M, 150, 0)}), (Lines{"mulmove 2 [0:0,0 1:150,0 ]", "scale -1"}));
    // Moved but at the same distance: no scale.
    EXPECT_EQ(TouchFrame({T(M, 10, 0), T(M, 160, 0)}), (Lines{"mulmove 2 [0:10,0 1:160,0 ]"}));
    // A stationary pair is a hold: no pinch.
    EXPECT_EQ(TouchFrame({T(S, 10, 0), T(S, 400, 0)}), (Lines{"mulhold 2 [0:10,0 1:400,0 ]"}));
}

TEST_F(InputManagerTest, PinchNeedsAScaleListener) {
    InputManager::RemoveScaleListener({&log, &Log::Scale});
    Log other;
    TouchFrame({T(M, 0, 0), T(M, 100, 0)});
    InputManager::AddScaleListener({&other, &Log::Scale});
    TouchFrame({T(M, 0, 0), T(M, 300, 0)});
    EXPECT_EQ(other.Take(), (Lines{"scale 4"}));
}

TEST_F(InputManagerTest, RemainingFingerEndsAndClicksAgainstTheLastSinglePress) {
    EXPECT_EQ(TouchFrame({T(B, 0, 0)}), (Lines{"begin 0,0"}));
    EXPECT_EQ(TouchFrame({T(S, 0, 0), T(B, 300, 0)}), (Lines{"mulhold 2 [0:0,0 1:300,0 ]"}));
    EXPECT_EQ(TouchFrame({T(E, 0, 0), T(S, 300, 0)}), Lines{});
    // The second finger stays and lifts: no begin of its own, end, and no click
    // because it lifts 300 px from the first finger's press.
    EXPECT_EQ(TouchFrame({T(S, 300, 0)}), (Lines{"hold 300,0"}));
    EXPECT_EQ(TouchFrame({T(E, 300, 0)}), (Lines{"end 300,0"}));
    EXPECT_EQ(TouchFrame({}), (Lines{"mulend"}));
    // The same with the remaining finger near that press: click.
    TouchFrame({T(B, 0, 0)});
    TouchFrame({T(S, 0, 0), T(S, 20, 0)});
    EXPECT_EQ(TouchFrame({T(E, 20, 0)}), (Lines{"end 20,0", "click 20,0"}));
    EXPECT_EQ(InputManager::Instance().MulTouchLen(), 1);
    TouchFrame({});
    EXPECT_EQ(InputManager::Instance().MulTouchLen(), 0);
}

TEST_F(InputManagerTest, HandedOutMultiTouchListNeverChanges) {
    MulTouchList kept;
    auto keep = [&kept](int, const MulTouchList& l) { kept = l; };
    InputManager::OnMulTouchHandle keeper(keep);
    InputManager::AddMulTouchMoveListener(keeper);
    TouchFrame({T(M, 1, 2), T(M, 3, 4)});
    ASSERT_TRUE(kept);
    const MulTouchList first = kept;
    TouchFrame({T(M, 5, 6), T(M, 7, 8), T(M, 9, 9)});
    EXPECT_NE(kept, first);
    ASSERT_EQ(first->size(), 2u);
    EXPECT_EQ((*first)[1].x, 3);
    EXPECT_EQ(kept->size(), 3u);
    EXPECT_EQ(InputManager::Instance().MulTouchLen(), 3);
}

TEST_F(InputManagerTest, PositionsFollowSingleTouchesOnly) {
    TouchFrame({T(B, 7, 8)});
    TouchFrame({T(M, 70, 80), T(M, 1, 1)});
    EXPECT_EQ(InputManager::Instance().MouseX(), 7);
    EXPECT_EQ(InputManager::Instance().MouseY(), 8);
}

TEST_F(InputManagerTest, ShutdownEmptiesEveryListUntilListenersComeBack) {
    InputManager::Instance().Shutdown();
    EXPECT_EQ(TouchFrame({T(B, 0, 0)}), Lines{});
    EXPECT_EQ(TouchFrame({T(E, 0, 0)}), Lines{});
    EXPECT_EQ(TouchFrame({}), Lines{});
    Input::InjectKey("a", true);
    EXPECT_EQ(TouchFrame({}), Lines{});
    InputManager::AddTouchBeginListener({&log, &Log::Begin});
    EXPECT_EQ(TouchFrame({T(B, 3, 3)}), (Lines{"begin 3,3"}));
}

TEST_F(InputManagerTest, DuplicatesFireTwiceAndRemovalTakesTheLastEqualEntry) {
    Log other;
    InputManager::AddTouchBeginListener({&other, &Log::Begin});
    InputManager::AddTouchBeginListener({&log, &Log::Begin});  // log now twice
    EXPECT_EQ(TouchFrame({T(B, 1, 1)}), (Lines{"begin 1,1", "begin 1,1"}));
    EXPECT_EQ(other.Take().size(), 1u);
    InputManager::RemoveTouchBeginListener({&log, &Log::Begin});
    InputManager::RemoveTouchBeginListener({&log, &Log::Hold});  // never added: nothing
    TouchFrame({T(E, 1, 1)});
    EXPECT_EQ(TouchFrame({T(B, 1, 1)}), (Lines{"begin 1,1"}));
}

TEST_F(InputManagerTest, ListenersChangedDuringAFireApplyFromTheNextEvent) {
    Log late;
    int calls = 0;
    InputManager::OnTouchHandle self;
    self = InputManager::OnTouchHandle([&](float, float) {
        ++calls;
        InputManager::AddTouchBeginListener({&late, &Log::Begin});
        InputManager::RemoveTouchBeginListener(self);
        InputManager::RemoveTouchBeginListener({&log, &Log::Begin});
    });
    InputManager::AddTouchBeginListener(self);
    InputManager::AddTouchBeginListener({&log, &Log::Begin});  // after self: still runs this time
    EXPECT_EQ(TouchFrame({T(B, 1, 1)}), (Lines{"begin 1,1", "begin 1,1"}));
    EXPECT_TRUE(late.Take().empty());
    TouchFrame({T(E, 1, 1)});
    // The removal took the later of log's two entries.
    EXPECT_EQ(TouchFrame({T(B, 2, 2)}), (Lines{"begin 2,2"}));
    EXPECT_EQ(late.Take(), (Lines{"begin 2,2"}));
    EXPECT_EQ(calls, 1);
}

TEST_F(InputManagerTest, InstanceIsRemadeAfterItsObjectIsDestroyedAndKeepsTheLists) {
    InputManager& first = InputManager::Instance();
    Engine::GameObject* go = first.gameObject();
    EXPECT_EQ(go->name(), "InputManager");
    EXPECT_EQ(&InputManager::Instance(), &first);
    Engine::Object::Destroy(go);
    Engine::EngineLoop::Step();
    InputManager& second = InputManager::Instance();
    EXPECT_NE(second.gameObject(), nullptr);
    EXPECT_EQ(second.gameObject()->name(), "InputManager");
    Engine::EngineLoop::Step();
    EXPECT_EQ(TouchFrame({T(B, 4, 4)}), (Lines{"begin 4,4"}));
    EXPECT_EQ(Engine::GameObject::Find("InputManager"), second.gameObject());
}

TEST_F(InputManagerTest, KeyHoldListsFollowTheHeldKeys) {
    struct Step {
        std::vector<std::pair<const char*, bool>> keys;
        Lines heard;
    };
    const std::vector<Step> steps = {
        {{{"a", true}}, {"down 97", "hold [97 ]"}},
        {{{"b", true}}, {"down 98", "hold [97 98 ]"}},
        {{{"b", true}}, {"hold [97 98 ]"}},  // a repeat fires no down again
        {{{"a", false}}, {"up 97", "hold [98 ]"}},
        {{{"b", false}}, {"up 98"}},
        {{{"a", true}, {"a", false}}, {"down 97", "hold [97 ]", "up 97"}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        for (auto [k, d] : steps[i].keys) Input::InjectKey(k, d);
        EXPECT_EQ(TouchFrame({}), steps[i].heard) << "step " << i;
    }
    EXPECT_EQ(InputManager::Instance().LastKeyCode(), KeyCode::A);
}

TEST_F(InputManagerTest, EventsWithoutAKeyCodeOnlyRefreshTheHold) {
    Input::InjectCharacter(U'x');  // nothing held yet: nothing
    EXPECT_EQ(TouchFrame({}), Lines{});
    Input::InjectKey("left shift", true);
    Input::InjectCharacter(U'X');
    Input::InjectGuiEvent(Engine::Event{Engine::EventType::Repaint, KeyCode::None, 0});  // no key event: nothing
    EXPECT_EQ(TouchFrame({}), (Lines{"down 304", "hold [304 ]", "hold [304 ]"}));
    Input::InjectKey("f13", false);  // an unknown key: no code, only the hold
    EXPECT_EQ(TouchFrame({}), (Lines{"hold [304 ]"}));
    EXPECT_EQ(InputManager::Instance().LastKeyCode(), KeyCode::LeftShift);
}

TEST_F(InputManagerTest, KeyHoldListIsTheManagersOwn) {
    const std::vector<KeyCode>* seen = nullptr;
    auto keep = [&seen](const std::vector<KeyCode>& held) { seen = &held; };
    InputManager::AddKeyHoldListener(InputManager::OnKeyHoldHandle(keep));
    Input::InjectKey("a", true);
    TouchFrame({});
    ASSERT_NE(seen, nullptr);
    Input::InjectKey("b", true);
    Input::InjectKey("a", false);
    TouchFrame({});
    EXPECT_EQ(*seen, (std::vector<KeyCode>{KeyCode::B}));
}

class InputManagerMouseTest : public InputManagerTest {
protected:
    void SetUp() override {
        InputManagerTest::SetUp();
        Engine::Application::setPlatform(Engine::RuntimePlatform::WindowsPlayer);
    }
    struct MouseStep {
        float x, y;
        int button;  // 1 down, -1 up, 0 no change, 2 down and up in this frame
        float wheel;
        Lines heard;
    };
    void Run(const std::vector<MouseStep>& steps) {
        for (size_t i = 0; i < steps.size(); ++i) {
            const auto& s = steps[i];
            Input::InjectMousePosition(Vector2(s.x, s.y));
            if (s.button == 1 || s.button == 2) Input::InjectMouseButton(0, true);
            if (s.button == -1 || s.button == 2) Input::InjectMouseButton(0, false);
            if (s.wheel != 0) Input::InjectScroll(s.wheel);
            EXPECT_EQ(TouchFrame({}), s.heard) << "step " << i;
        }
    }
};

TEST_F(InputManagerMouseTest, ClickComesBeforeEnd) {
    Run({{10, 10, 1, 0, {"begin 10,10"}},
         {10, 10, 0, 0, {"hold 10,10"}},
         {11, 10, 0, 0, {"move 11,10"}},
         {11, 10, 0, 0, {"hold 11,10"}},
         {20, 10, -1, 0, {"click 20,10", "end 20,10"}},
         {20, 10, 0, 0, {}}});
}

TEST_F(InputManagerMouseTest, FarReleaseQuickTapWheelAndTouchesIgnored) {
    Run({{0, 0, 1, 0, {"begin 0,0"}},
         {0, 50, -1, 0, {"end 0,50"}},
         {5, 5, 2, 0, {"begin 5,5"}},  // press and release in one frame: begin only
         {5, 5, 0, 0.5f, {"scale 0.5"}},
         {5, 5, 1, -1, {"begin 5,5", "scale -1"}}});
    // Touches are not read on this path.
    EXPECT_EQ(TouchFrame({T(B, 1, 1)}), (Lines{"hold 5,5"}));
}

}  // namespace
}  // namespace InputManagerTests
