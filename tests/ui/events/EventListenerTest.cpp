// UI event listeners and press triggers, driven by the event system and by events
// sent straight to their objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Time.h"
#include "tests/support/FrameworkTest.h"
#include "tests/support/UIScene.h"
#include "tests/ui/UISceneTest.h"
#include "ui/events/EventListener.h"

using namespace GameFramework;
using Engine::PointerEventData;
using Engine::TouchPhase;

namespace {

class EventListenerTest : public TestSupport::UISceneTest {
protected:
    void TearDown() override {
        Engine::Time::setTimeScale(1);
        UISceneTest::TearDown();
    }
    std::vector<std::string> heard;
    EventListener::PointerDataDelegate Hear(const std::string& what) {
        return [this, what](PointerEventData&) { heard.push_back(what); };
    }
};

TEST_F(EventListenerTest, TapReachesEachFieldInTheEventSystemsOrder) {
    Engine::GameObject* go = ui->ImageNode("button", nullptr, 500, 500, 100, 100);
    EventListener* l = EventListener::Get(go);
    EXPECT_EQ(EventListener::Get(go->transform()), l);  // one per object
    l->onEnter = Hear("enter");
    l->onDown = Hear("down");
    l->onUp = Hear("up");
    l->onClick = Hear("click");
    l->onExit = Hear("exit");
    int selects = 0;
    l->onSelect = [&selects](Engine::BaseEventData&) { ++selects; };
    ui->TouchFrame(500, 500, TouchPhase::Began);
    ui->TouchFrame(500, 500, TouchPhase::Ended);
    EXPECT_EQ(heard, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(EventListener::Get(static_cast<Engine::GameObject*>(nullptr)), nullptr);
}

TEST_F(EventListenerTest, DragListenerSwallowsClicksWhileDragging) {
    Engine::GameObject* go = ui->ImageNode("item", nullptr, 500, 500, 100, 100);
    DragEventListener* l = DragEventListener::Get(go, std::string("first"));
    l->onClick = Hear("click");
    l->onEndDrag = Hear("enddrag");
    PointerEventData e(ui->eventSystem);
    struct Step {
        const char* send;
        bool clicked;
    };
    // Clicks between a begin-drag and its end or drop do nothing; a begin-drag that
    // never ends keeps swallowing.
    const std::vector<Step> steps = {{"click", true}, {"begin", false}, {"click", false}, {"end", false},
                                     {"click", true}, {"begin", false}, {"drop", false}, {"click", true},
                                     {"begin", false}, {"click", false}, {"click", false}};
    for (size_t i = 0; i < steps.size(); ++i) {
        heard.clear();
        const std::string s = steps[i].send;
        if (s == "click") l->OnPointerClick(e);
        if (s == "begin") l->OnBeginDrag(e);
        if (s == "end") l->OnEndDrag(e);
        if (s == "drop") l->OnDrop(e);
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "click") == 1, steps[i].clicked) << "step " << i;
    }
    // A real drag through the event system: the release's click comes while still
    // dragging and is swallowed; the end follows.
    l->OnEndDrag(e);
    heard.clear();
    ui->TouchFrame(500, 500, TouchPhase::Began);
    ui->TouchFrame(530, 500, TouchPhase::Moved);
    ui->TouchFrame(530, 500, TouchPhase::Ended);
    EXPECT_EQ(heard, std::vector<std::string>{"enddrag"});
    // Get sets the argument every time, also to empty.
    EXPECT_EQ(std::any_cast<std::string>(l->arg), "first");
    EXPECT_EQ(DragEventListener::Get(go, std::any()), l);
    EXPECT_FALSE(l->arg.has_value());
}

TEST_F(EventListenerTest, LongPressFiresOnceAfterTheThresholdOfGameTime) {
    Engine::GameObject* go = ui->ImageNode("hold", nullptr, 500, 500, 100, 100);
    auto* trigger = go->AddComponent<LongPressEventTrigger>();
    int fired = 0;
    trigger->onLongPress.AddListener([&fired] { ++fired; });
    ui->TouchFrame(500, 500, TouchPhase::Began);
    // 0.7 s at 1/60 s per frame: not yet at exactly 42 frames, fired in the next.
    for (int i = 0; i < 41; ++i) ui->TouchFrame(500, 500, TouchPhase::Stationary);
    EXPECT_EQ(fired, 0);
    ui->TouchFrame(500, 500, TouchPhase::Stationary);
    ui->TouchFrame(500, 500, TouchPhase::Stationary);
    EXPECT_EQ(fired, 1);
    for (int i = 0; i < 60; ++i) ui->TouchFrame(500, 500, TouchPhase::Stationary);
    ui->TouchFrame(500, 500, TouchPhase::Ended);
    EXPECT_EQ(fired, 1);
}

TEST_F(EventListenerTest, LongPressWaitsWhileGameTimeStands) {
    Engine::GameObject* go = ui->ImageNode("hold", nullptr, 500, 500, 100, 100);
    auto* trigger = go->AddComponent<LongPressEventTrigger>();
    int fired = 0;
    trigger->onLongPress.AddListener([&fired] { ++fired; });
    ui->TouchFrame(500, 500, TouchPhase::Began);
    Engine::Time::setTimeScale(0);
    for (int i = 0; i < 120; ++i) ui->TouchFrame(500, 500, TouchPhase::Stationary);
    EXPECT_EQ(fired, 0);
    Engine::Time::setTimeScale(1);
    for (int i = 0; i < 50; ++i) ui->TouchFrame(500, 500, TouchPhase::Stationary);
    EXPECT_EQ(fired, 1);
}

TEST_F(EventListenerTest, LongPressOrClickPicksOne) {
    struct Case {
        const char* name;
        int holdFrames;
        float releaseX;  // where the finger lifts (off the object: dragged away)
        int clicks, longPresses;
    };
    const std::vector<Case> cases = {
        {"quick tap", 10, 500, 1, 0},
        {"held a second", 60, 500, 0, 1},
        {"dragged off early", 10, 800, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::GameObject* go = ui->ImageNode(c.name, nullptr, 500, 500, 100, 100);
        auto* trigger = go->AddComponent<LongPressOrClickEventTrigger>();
        int clicks = 0, longs = 0;
        trigger->onClick.AddListener([&clicks] { ++clicks; });
        trigger->onLongPress.AddListener([&longs] { ++longs; });
        ui->TouchFrame(500, 500, TouchPhase::Began);
        for (int i = 0; i < c.holdFrames; ++i) ui->TouchFrame(500, 500, TouchPhase::Stationary);
        if (c.releaseX != 500) {  // off the object, then held past the threshold
            ui->TouchFrame(c.releaseX, 500, TouchPhase::Moved);
            for (int i = 0; i < 60; ++i) ui->TouchFrame(c.releaseX, 500, TouchPhase::Stationary);
        }
        ui->TouchFrame(c.releaseX, 500, TouchPhase::Ended);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(longs, c.longPresses);
        Engine::Object::Destroy(go);
        Engine::EngineLoop::Step();
    }
}

TEST_F(EventListenerTest, FastFinalMovementOnReleaseCancelsThePress) {
    Engine::GameObject* go = ui->ImageNode("hold", nullptr, 500, 500, 100, 100);
    auto* trigger = go->AddComponent<LongPressEventTrigger>();
    PointerEventData e(ui->eventSystem);
    struct Case {
        float delta;
        bool stillPressing;
    };
    for (const Case& c : {Case{10, true}, Case{10.5f, false}}) {
        trigger->OnPointerDown(e);
        e.delta = {0, c.delta};
        e.position = {500, 900};  // the distance from the press does not count
        trigger->OnPointerUp(e);
        EXPECT_EQ(trigger->pressing(), c.stillPressing) << c.delta;
    }
}

}  // namespace
