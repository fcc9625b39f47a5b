// The UI event system: which objects get which pointer events in which order, its
// press, click and drag rules, ray casts, selection, and the controls it drives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Controls.h"
#include "platform/EventData.h"
#include "platform/Mask.h"
#include "platform/Material.h"
#include "platform/Physics2D.h"
#include "platform/Texture.h"
#include "tests/platform/PlatformTestUtil.h"
#include "tests/support/UIScene.h"

using namespace Engine;
using PlatformTest::Events;
using PlatformTest::Record;

namespace {

// Records every pointer event it gets, with its object's name.
class Spy : public Cloneable<Spy>,
            public IPointerEnterHandler,
            public IPointerExitHandler,
            public IPointerDownHandler,
            public IPointerUpHandler,
            public IPointerClickHandler,
            public IBeginDragHandler,
            public IDragHandler,
            public IEndDragHandler,
            public IDropHandler,
            public IScrollHandler {
public:
    void OnPointerEnter(PointerEventData&) override { Log("enter"); }
    void OnPointerExit(PointerEventData&) override { Log("exit"); }
    void OnPointerDown(PointerEventData& e) override {
        Log("down");
        // The position is kept as a value so that a test can check it after the event is over.
        lastPress = e.pressPosition;
    }
    void OnPointerUp(PointerEventData&) override { Log("up"); }
    void OnPointerClick(PointerEventData&) override { Log("click"); }
    void OnBeginDrag(PointerEventData&) override { Log("begindrag"); }
    void OnDrag(PointerEventData& e) override {
        Log("drag");
        lastDelta = e.delta;
    }
    void OnEndDrag(PointerEventData&) override { Log("enddrag"); }
    void OnDrop(PointerEventData&) override { Log("drop"); }
    // The wheel step is cut to a whole number for the text, so a y of 3 is recorded as "scroll 3".
    void OnScroll(PointerEventData& e) override { Log("scroll " + std::to_string(static_cast<int>(e.scrollDelta.y))); }
    Vector2 lastPress, lastDelta;

private:
    // All spies write to one shared list under their object's name, so the list shows the order of
    // events across several objects.
    void Log(const std::string& what) { Record(gameObject()->name() + "." + what); }
};

// Only clicks.
class ClickOnly : public Cloneable<ClickOnly>, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { Record(gameObject()->name() + ".click"); }
};

class EventSystemTest : public PlatformTest::PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        // Touch input is the default for these tests; those that drive the mouse switch to
        // WindowsPlayer before their first frame.
        Application::setPlatform(RuntimePlatform::Android);
        ui = std::make_unique<TestSupport::UIScene>();
    }
    void TearDown() override {
        // The scene goes before the base fixture is torn down, the reverse of the order in SetUp.
        ui.reset();
        PlatformFixture::TearDown();
    }
    // Hands over what was recorded and leaves the list empty, so a check sees only the events
    // since the last call. Calling it without using the result drops the events of a set-up step.
    std::vector<std::string> Take() { return std::exchange(Events(), {}); }
    std::unique_ptr<TestSupport::UIScene> ui;
};

TEST_F(EventSystemTest, TapOrderOnTheTouchPath) {
    // The numbers are the centre and the size in screen pixels, also for a child: the button
    // covers 450 to 550, inside the panel's 300 to 700.
    GameObject* panel = ui->ImageNode("panel", nullptr, 500, 500, 400, 400);
    GameObject* button = ui->ImageNode("button", panel, 500, 500, 100, 100);
    panel->AddComponent<Spy>();
    button->AddComponent<Spy>();
    ui->TouchFrame(510, 505, TouchPhase::Began);
    // Entering reaches the button and then its parent, but the press goes only to the nearest
    // object that handles it, so the panel hears no "down" although it has a Spy too.
    EXPECT_EQ(Take(), (std::vector<std::string>{"button.enter", "panel.enter", "button.down"}));
    EXPECT_EQ(button->GetComponent<Spy>()->lastPress, Vector2(510, 505));
    ui->TouchFrame(512, 505, TouchPhase::Ended);
    // A lifted finger hovers over nothing, so the exits follow the click in the same frame, the
    // child before the parent.
    EXPECT_EQ(Take(), (std::vector<std::string>{"button.up", "button.click", "button.exit", "panel.exit"}));
}

TEST_F(EventSystemTest, EnterAndExitFollowTheHoveredChainOnTheMousePath) {
    Application::setPlatform(RuntimePlatform::WindowsPlayer);
    GameObject* panel = ui->ImageNode("panel", nullptr, 500, 500, 400, 400);
    GameObject* a = ui->ImageNode("a", panel, 400, 500, 100, 100);
    GameObject* b = ui->ImageNode("b", panel, 600, 500, 100, 100);
    for (GameObject* go : {panel, a, b}) go->AddComponent<Spy>();
    struct Step {
        float x;
        std::vector<std::string> heard;
    };
    // The steps build on each other, as each starts from what the one before left hovered. The
    // node a covers 350 to 450, b covers 550 to 650 and the panel 300 to 700, so at 500 only the
    // panel is under the pointer and at 900 nothing is.
    const std::vector<Step> steps = {
        {400, {"a.enter", "panel.enter"}},
        {410, {}},
        {600, {"a.exit", "b.enter"}},  // the common parent stays entered
        {500, {"b.exit"}},
        {900, {"panel.exit"}},
    };
    for (const auto& s : steps) {
        ui->MouseFrame(s.x, 500);
        EXPECT_EQ(Take(), s.heard) << s.x;
    }
}

TEST_F(EventSystemTest, ClickNeedsDownAndUpOnOneHandler) {
    Application::setPlatform(RuntimePlatform::WindowsPlayer);
    GameObject* a = ui->ImageNode("a", nullptr, 400, 500, 100, 100);
    GameObject* b = ui->ImageNode("b", nullptr, 600, 500, 100, 100);
    a->AddComponent<ClickOnly>();
    b->AddComponent<ClickOnly>();
    // The third argument is the button: 1 presses it, -1 releases it, and 0 or leaving it out
    // changes nothing.
    ui->MouseFrame(400, 500, 1);
    ui->MouseFrame(600, 500, -1);  // released over another handler: no click
    ui->MouseFrame(600, 500, 1);
    ui->MouseFrame(600, 500, -1);
    EXPECT_EQ(Take(), std::vector<std::string>{"b.click"});
    // Press and release in one frame: a click.
    Input::InjectMousePosition({400, 500});
    Input::InjectMouseButton(0, true);
    // Press and release are both injected before the single step. The event system has to notice
    // both changes, since looking only at whether the button is down at the end of the frame would
    // show nothing.
    Input::InjectMouseButton(0, false);
    EngineLoop::Step();
    EXPECT_EQ(Take(), std::vector<std::string>{"a.click"});
}

TEST_F(EventSystemTest, DragStartsPastTheThresholdAndEndsOnRelease) {
    Application::setPlatform(RuntimePlatform::WindowsPlayer);
    GameObject* item = ui->ImageNode("item", nullptr, 500, 500, 300, 300);
    GameObject* target = ui->ImageNode("target", nullptr, 800, 500, 100, 100);
    item->AddComponent<Spy>();
    target->AddComponent<Spy>();
    // Brings the pointer over the item first and drops the "enter", so that the first step hears
    // the press alone.
    ui->MouseFrame(500, 500);
    Take();
    struct Step {
        float x;
        int button;
        std::vector<std::string> heard;
    };
    // The item covers 350 to 650 and the target 750 to 850. The distance counts from the press at
    // 500 and has to be greater than 10 pixels. The frame that starts the drag also sends the
    // first "drag". From then on the drag stays with the item, even while the pointer is over the
    // target and the target gets the "enter".
    const std::vector<Step> steps = {
        {500, 1, {"item.down"}},
        {510, 0, {}},                              // 10 px: not past the threshold
        {511, 0, {"item.begindrag", "item.drag"}},  // past it
        {511, 0, {}},                              // not moving: no drag
        {520, 0, {"item.drag"}},
        {800, 0, {"item.exit", "target.enter", "item.drag"}},
        // Released over the target: up to the pressed item, no click (another
        // handler), drop on the target, then the end of the drag.
        {800, -1, {"item.up", "target.drop", "item.enddrag"}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        ui->MouseFrame(steps[i].x, 500, steps[i].button);
        EXPECT_EQ(Take(), steps[i].heard) << "step " << i;
    }
    // The last move went from 520 to 800. The frame of the release sent no further "drag", so this
    // is still the delta seen.
    EXPECT_EQ(item->GetComponent<Spy>()->lastDelta, Vector2(280, 0));
}

TEST_F(EventSystemTest, DragOnTheSameHandlerStillClicksAfterwards) {
    Application::setPlatform(RuntimePlatform::WindowsPlayer);
    GameObject* item = ui->ImageNode("item", nullptr, 500, 500, 300, 300);
    item->AddComponent<Spy>();
    ui->MouseFrame(500, 500, 1);
    // 40 pixels is past the threshold, so a drag is running, yet 540 is still over the item.
    ui->MouseFrame(540, 500);
    Take();
    ui->MouseFrame(540, 500, -1);
    // The drag handler is also the click handler: the click comes before the end
    // of the drag (a listener that tracks dragging can swallow it).
    EXPECT_EQ(Take(), (std::vector<std::string>{"item.up", "item.click", "item.enddrag"}));
}

TEST_F(EventSystemTest, RaycastsFollowSortOrderBlockingGroupsAndHitTests) {
    GameObject* back = ui->ImageNode("back", nullptr, 500, 500, 200, 200);
    GameObject* front = ui->ImageNode("front", nullptr, 500, 500, 200, 200);
    // A root of its own with its own canvas and raycaster, so that hits from two canvases have to
    // be merged. Its sorting order of 5 puts its contents in front of the scene's canvas.
    GameObject* top = Engine::GameObject::CreateWith<Engine::RectTransform>("top");
    auto* topCanvas = top->AddComponent<Canvas>();
    topCanvas->sortingOrder = 5;
    top->AddComponent<GraphicRaycaster>();
    GameObject* over = ui->ImageNode("over", top, 500, 500, 50, 50);
    (void)back;
    PointerEventData data(ui->eventSystem);
    std::vector<RaycastResult> hits;
    // Gives the names of the objects hit, front to back. RaycastAll begins with an empty list, as
    // the results of one call do not show up in the next.
    auto names = [&](float x, float y) {
        data.position = {x, y};
        ui->eventSystem->RaycastAll(data, hits);
        std::vector<std::string> out;
        for (auto& h : hits) out.push_back(h.gameObject->name());
        return out;
    };
    // At 500 all three overlap. Within one canvas the later sibling is in front, so "front" comes
    // before "back". At 580 the small node, which ends at 525, is no longer hit, and 700 is
    // outside them all.
    EXPECT_EQ(names(500, 500), (std::vector<std::string>{"over", "front", "back"}));
    EXPECT_EQ(names(580, 500), (std::vector<std::string>{"front", "back"}));
    EXPECT_TRUE(names(700, 500).empty());
    // An image that is no raycast target does not shield what lies behind it either, so "back" is
    // still hit.
    front->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(names(580, 500), std::vector<std::string>{"back"});
    // The group sits on the scene's canvas and takes out everything below it. "over" hangs on the
    // other canvas and is not affected.
    ui->canvas->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(names(500, 500), std::vector<std::string>{"over"});
    // One canvas's raycaster only.
    hits.clear();
    data.position = {500, 500};
    // Nothing is hit for two reasons: the group still stops this canvas's own images, and "over"
    // belongs to the other raycaster. The list was emptied first because it still held "over" from
    // the call before.
    ui->raycaster->Raycast(data, hits);
    EXPECT_TRUE(hits.empty());
    over->SetActive(false);
    // With its only image inactive the second canvas has nothing to hit, though its raycaster is
    // still active.
    top->GetComponent<GraphicRaycaster>()->Raycast(data, hits);
    EXPECT_TRUE(hits.empty());
}

TEST_F(EventSystemTest, ImageAlphaThresholdTakesOnlyOpaquePixels) {
    // Two pixels side by side, the left one with alpha 0.2 and the right one opaque. Stretched
    // over an image from 400 to 600, they put x = 450 on the left pixel and x = 550 on the right
    // one.
    auto tex = std::make_shared<Texture2D>(2, 1);
    tex->SetPixel(0, 0, Color(1, 1, 1, 0.2f));
    tex->SetPixel(1, 0, Color(1, 1, 1, 1));
    GameObject* go = ui->ImageNode("img", nullptr, 500, 500, 200, 100);
    auto* img = go->GetComponent<Image>();
    img->sprite = Sprite::Create(tex, Rect(0, 0, 2, 1), {0.5f, 0.5f});
    PointerEventData data(ui->eventSystem);
    std::vector<RaycastResult> hits;
    struct Case {
        float threshold, x;
        bool hit;
    };
    // A threshold of 0 accepts the faint pixel, 0.3 refuses it, and 0.2, equal to its alpha, still
    // accepts it: the limit itself counts as a hit.
    for (const Case& c : {Case{0, 450, true}, Case{0.3f, 450, false}, Case{0.3f, 550, true}, Case{0.2f, 450, true}}) {
        img->alphaHitTestMinimumThreshold = c.threshold;
        data.position = {c.x, 500};
        ui->eventSystem->RaycastAll(data, hits);
        EXPECT_EQ(!hits.empty(), c.hit) << c.threshold << " at " << c.x;
    }
}

TEST_F(EventSystemTest, ScrollGoesToTheNearestScrollHandler) {
    Application::setPlatform(RuntimePlatform::WindowsPlayer);
    GameObject* list = ui->ImageNode("list", nullptr, 500, 500, 400, 400);
    // The row lies on top of the list and takes the ray, but it has no scroll handler, so the
    // event climbs to its parent.
    ui->ImageNode("row", list, 500, 500, 100, 100);
    list->AddComponent<Spy>();
    // The last argument is the wheel movement, here 3 steps with no button involved.
    ui->MouseFrame(500, 500, 0, 3);
    EXPECT_EQ(Take(), (std::vector<std::string>{"list.enter", "list.scroll 3"}));
}

// Selection and its events.
class SelectSpy : public Cloneable<SelectSpy>, public ISelectHandler, public IDeselectHandler, public IUpdateSelectedHandler, public IMoveHandler {
public:
    void OnSelect(BaseEventData&) override { Record(gameObject()->name() + ".select"); }
    void OnDeselect(BaseEventData&) override { Record(gameObject()->name() + ".deselect"); }
    // Only counted, not recorded: it arrives repeatedly while the object is selected and would
    // drown the other events in the list.
    void OnUpdateSelected(BaseEventData&) override { ++updates; }
    // The direction is written as its enum number; the right arrow key gives 2.
    void OnMove(AxisEventData& e) override { Record(gameObject()->name() + ".move " + std::to_string(static_cast<int>(e.moveDir))); }
    int updates = 0;
};

TEST_F(EventSystemTest, PressSelectsTheNearestSelectHandler) {
    GameObject* a = ui->ImageNode("a", nullptr, 400, 500, 100, 100);
    GameObject* b = ui->ImageNode("b", nullptr, 600, 500, 100, 100);
    auto* sa = a->AddComponent<SelectSpy>();
    b->AddComponent<SelectSpy>();
    ui->TouchFrame(400, 500, TouchPhase::Began);
    EXPECT_EQ(ui->eventSystem->currentSelectedGameObject(), a);
    ui->TouchFrame(400, 500, TouchPhase::Ended);
    // The key is not released in this test, and still the list at the end holds a single move: b,
    // selected while the key is down, gets none.
    Input::InjectKey("right", true);
    EngineLoop::Step();
    EXPECT_GE(sa->updates, 3);
    // The old object is deselected before the new one is selected, as the order "a.deselect",
    // "b.select" at the end shows.
    ui->TouchFrame(600, 500, TouchPhase::Began);
    ui->TouchFrame(600, 500, TouchPhase::Ended);
    ui->TouchFrame(100, 100, TouchPhase::Began);  // nothing there: nothing selected
    EXPECT_EQ(ui->eventSystem->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.select", "a.move 2", "a.deselect", "b.select", "b.deselect"}));
}

// A button used as a base: its own click and submit first, then (unless told not
// to) the button's.
class DerivedButton : public Cloneable<DerivedButton, Button> {
public:
    // Says whether the overrides go on to the base class. With false, the button's own listeners
    // hear neither clicks nor submits.
    bool passOn = true;
    void OnPointerClick(PointerEventData& e) override {
        Record(gameObject()->name() + ".own click");
        // The check for interactable and the call of the listeners both sit behind this call. An
        // override therefore runs even on a button that is not interactable, and only the
        // listeners stay silent.
        if (passOn) Button::OnPointerClick(e);
    }
    void OnSubmit(BaseEventData& e) override {
        Record(gameObject()->name() + ".own submit");
        if (passOn) Button::OnSubmit(e);
    }
};

TEST_F(EventSystemTest, ButtonsClickAndSubmitAndServeAsBases) {
    struct Case {
        const char* what;
        bool derived;
        bool passOn;
        bool interactable;
        std::vector<std::string> events;  // a tap, then the submit key twice, then a key on another object
    };
    // The first half of an event list comes from the tap and the second from the submit key. A
    // derived button that is not interactable still records its own two events but no listener.
    const std::vector<Case> cases = {
        {"plain button", false, true, true, {"b.listener", "b.listener"}},
        {"plain button, not interactable", false, true, false, {}},
        {"derived, passing on", true, true, true,
         {"b.own click", "b.listener", "b.own submit", "b.listener"}},
        {"derived, keeping it", true, false, true, {"b.own click", "b.own submit"}},
        {"derived, not interactable", true, true, false, {"b.own click", "b.own submit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* go = ui->ImageNode("b", nullptr, 400, 500, 100, 100);
        GameObject* other = ui->ImageNode("other", nullptr, 700, 500, 100, 100);
        // A second button with a listener, which is not selected. "other.listener" is in none of
        // the lists, so a key sent to more than the selected object would fail the test.
        auto* otherButton = other->AddComponent<Button>();
        otherButton->onClick.AddListener([] { Record("other.listener"); });
        Button* button = c.derived ? go->AddComponent<DerivedButton>() : go->AddComponent<Button>();
        // The cast gives null for a plain Button, which has no passOn to set.
        if (auto* d = dynamic_cast<DerivedButton*>(button)) d->passOn = c.passOn;
        button->interactable = c.interactable;
        button->onClick.AddListener([] { Record("b.listener"); });
        ui->TouchFrame(400, 500, TouchPhase::Began);
        ui->TouchFrame(400, 500, TouchPhase::Ended);
        // Tapping selects the button even when it is not interactable. The test stops here if it
        // does not, because the key presses below would then prove nothing.
        ASSERT_EQ(ui->eventSystem->currentSelectedGameObject(), go);
        // The key goes to the selected object only, once per key-down.
        Input::InjectKey("return", true);
        EngineLoop::Step();
        EngineLoop::Step();  // held: no new submit
        Input::InjectKey("return", false);
        Input::InjectKey("space", true);  // not the submit key
        EngineLoop::Step();
        Input::InjectKey("space", false);
        EXPECT_EQ(Take(), c.events);
        // Nothing selected: the key reaches nobody.
        ui->eventSystem->SetSelectedGameObject(nullptr);
        Input::InjectKey("return", true);
        // This is a fresh key-down, as the key was released above, so only the cleared selection
        // can keep the button from hearing it.
        EngineLoop::Step();
        Input::InjectKey("return", false);
        // Lets a frame pass with the key up, so that the "return" of the next case counts as a new
        // key-down and not as one being held.
        EngineLoop::Step();
        EXPECT_EQ(Take(), std::vector<std::string>{});
        // The next case puts its objects at the same places, so the old ones have to be gone at
        // once or they would still be there to take the tap.
        Object::DestroyImmediate(go);
        Object::DestroyImmediate(other);
    }
}

TEST_F(EventSystemTest, ControlsFireValueChangedOnRealChanges) {
    GameObject* tg = ui->ImageNode("toggle", nullptr, 200, 200, 100, 100);
    auto* toggle = tg->AddComponent<Toggle>();
    std::vector<std::string> heard;
    toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on ? "toggle on" : "toggle off"); });
    ui->TouchFrame(200, 200, TouchPhase::Began);
    ui->TouchFrame(200, 200, TouchPhase::Ended);
    // The tap has already switched it on. Setting the same value again tells the listener nothing.
    toggle->setIsOn(true);  // no change
    toggle->interactable = false;
    ui->TouchFrame(200, 200, TouchPhase::Began);
    ui->TouchFrame(200, 200, TouchPhase::Ended);
    EXPECT_EQ(heard, std::vector<std::string>{"toggle on"});

    GameObject* sg = ui->ImageNode("slider", nullptr, 500, 800, 200, 20);
    auto* slider = sg->AddComponent<Slider>();
    // The slider covers 400 to 600, so 450 is a quarter along, which is 2.5 of 10 and rounds up to
    // 3. At 452 it is 2.6, which is 3 again and fires nothing.
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    ui->TouchFrame(450, 800, TouchPhase::Began);  // a quarter along
    ui->TouchFrame(452, 800, TouchPhase::Moved);  // rounds to the same value
    ui->TouchFrame(700, 800, TouchPhase::Moved);  // past the end: clamped
    ui->TouchFrame(700, 800, TouchPhase::Ended);
    // Setting the value in code is clamped as well and also reaches the listener: -3 becomes 0,
    // the lowest value.
    slider->setValue(-3);
    EXPECT_EQ(values, (std::vector<float>{3, 10, 0}));

    auto* dropdown = ui->Node("dd", nullptr, 900, 900, 10, 10)->AddComponent<Dropdown>();
    dropdown->options = {"a", "b", "c"};
    std::vector<int> picks;
    dropdown->onValueChanged.AddListener([&](int v) { picks.push_back(v); });
    // Starting from 0, the 2 fires and its repetition does not. The 7 is clamped to the last
    // option, 2, which is no change, and -1 is clamped to 0, which fires again.
    for (int v : {2, 2, 7, -1}) dropdown->setValue(v);
    EXPECT_EQ(picks, (std::vector<int>{2, 0}));
}

TEST_F(EventSystemTest, InputFieldTakesTypedCharactersWhileSelected) {
    GameObject* go = ui->ImageNode("field", nullptr, 500, 500, 300, 60);
    auto* field = go->AddComponent<InputField>();
    // The limit counts characters, not bytes: "a中c" takes five bytes in UTF-8 but is full at three
    // characters, so the d is dropped without an event.
    field->characterLimit = 3;
    std::vector<std::string> seen;
    field->onValueChanged.AddListener([&](const std::string& t) { seen.push_back(t); });
    Input::InjectCharacter(U'x');  // not selected yet
    // This frame uses up the x while nothing is selected; it must not turn up later when the field
    // gets the selection.
    EngineLoop::Step();
    ui->TouchFrame(500, 500, TouchPhase::Began);
    ui->TouchFrame(500, 500, TouchPhase::Ended);
    for (char32_t c : {U'a', U'中', U'c', U'd'}) Input::InjectCharacter(c);
    // The backspace goes into the same frame as the four characters and takes effect after them,
    // removing the c. The listener hears of each change on its own, not once for the frame.
    Input::InjectKey("backspace", true);
    EngineLoop::Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "a中", "a中c", "a中"}));
    EXPECT_EQ(field->text(), "a中");
}

TEST_F(EventSystemTest, ScrollRectMovesItsContentWithinRange) {
    GameObject* view = ui->ImageNode("view", nullptr, 500, 500, 200, 200);
    auto* scroll = view->AddComponent<ScrollRect>();
    // Content 600 high in a view of 200 leaves 400 to scroll.
    GameObject* content = ui->Node("content", view, 500, 500, 200, 600);
    auto* crt = static_cast<RectTransform*>(content->transform());
    // With y = 0 the content is at its top, which is the normalized position 1.
    crt->anchoredPosition = {0, 0};
    scroll->content = crt;
    scroll->horizontal = false;
    std::vector<float> ys;
    scroll->onValueChanged.AddListener([&](Vector2 p) { ys.push_back(p.y); });
    PointerEventData e(ui->eventSystem);
    e.scrollDelta = {0, 100};
    // The handler is called directly, without a pointer frame. 100 of the 400 to scroll takes the
    // position from 1 to 0.75; the 1000 after it is cut off at the end, 0.
    scroll->OnScroll(e);
    e.scrollDelta = {0, 1000};
    scroll->OnScroll(e);
    scroll->OnScroll(e);  // at the end: no change
    EXPECT_EQ(ys, (std::vector<float>{0.75f, 0.0f}));
    // Back to the top, where the content has to stand exactly at its starting y.
    scroll->setNormalizedPosition({0, 1});
    EXPECT_EQ(crt->anchoredPosition.y, 0);
}

TEST_F(EventSystemTest, StencilDepthAndSharedStencilMaterials) {
    GameObject* outer = ui->ImageNode("outer", nullptr, 500, 500, 400, 400);
    outer->AddComponent<Mask>();
    GameObject* inner = ui->ImageNode("inner", outer, 500, 500, 200, 200);
    GameObject* leaf = ui->ImageNode("leaf", inner, 500, 500, 100, 100);
    GameObject* sibling = ui->ImageNode("sibling", inner, 500, 500, 100, 100);
    auto* leafImg = leaf->GetComponent<Image>();
    struct Case {
        bool innerMask;
        int depth;
        float ref;
    };
    // One bit stands for one level of masks: depth 1 gives the reference 1 and depth 2 gives
    // binary 11, which is 3. The second case keeps the outer mask and adds the inner one to it.
    for (const Case& c : {Case{false, 1, 1}, Case{true, 2, 3}}) {
        if (c.innerMask) inner->AddComponent<Mask>();
        // The mask was added without a frame in between, so the image is told to work out its
        // material anew before it is asked for it.
        leafImg->SetMaterialDirty();
        auto mat = leafImg->materialForRendering();
        EXPECT_EQ(leafImg->stencilValue, c.depth);
        EXPECT_EQ(mat->GetFloat("_Stencil"), c.ref);
        EXPECT_EQ(mat->GetFloat("_StencilReadMask"), c.ref);
        EXPECT_EQ(mat->GetFloat("_StencilComp"), static_cast<float>(CompareFunction::Equal));
        // The leaf only tests the stencil, so it must not write to it.
        EXPECT_EQ(mat->GetFloat("_StencilWriteMask"), 0);
        EXPECT_EQ(mat->shaderName(), "UI/Default");
    }
    // Same base and settings: one shared material.
    auto* sibImg = sibling->GetComponent<Image>();
    // Compares the pointers, not the contents: the sibling has to get the very material that the
    // leaf holds.
    EXPECT_EQ(sibImg->materialForRendering(), leafImg->maskMaterial);
    // Only the shared material for depth 2 is left; the one the leaf used at depth 1 is no longer
    // counted.
    EXPECT_EQ(StencilMaterial::Count(), 1u);
    // An image with an active mask of its own, or outside masks, uses its base.
    auto* innerImg = inner->GetComponent<Image>();
    EXPECT_EQ(innerImg->materialForRendering(), DefaultUIMaterial());
    EXPECT_EQ(ui->ImageNode("free", nullptr, 1, 1, 1, 1)->GetComponent<Image>()->materialForRendering(), DefaultUIMaterial());
    // An image that opts out of masking gets the plain material again although both masks above it
    // are still active.
    leafImg->maskable = false;
    leafImg->SetMaterialDirty();
    EXPECT_EQ(leafImg->materialForRendering(), DefaultUIMaterial());
}

TEST_F(EventSystemTest, PolygonColliderOverlapsOnlyInside) {
    GameObject* go = ui->Node("poly", nullptr, 500, 500, 200, 200);
    auto* poly = go->AddComponent<PolygonCollider2D>();
    // The points are relative to the object at 500, 500, so the corners lie at 400,400, 600,400
    // and 400,600, and the long side runs where x + y = 1000. That puts 580,410 with a sum of 990
    // just inside and 550,550 with 1100 outside, though both lie within the bounding box.
    poly->points = {{-100, -100}, {100, -100}, {-100, 100}};  // the lower-left half
    struct Case {
        float x, y;
        bool inside;
    };
    for (const Case& c : {Case{450, 450, true}, Case{550, 550, false}, Case{580, 410, true}, Case{610, 500, false}})
        EXPECT_EQ(poly->OverlapPoint({c.x, c.y}), c.inside) << c.x << "," << c.y;
    poly->setEnabled(false);
    // The same point was inside a moment ago, so only the switched-off collider can explain the
    // answer.
    EXPECT_FALSE(poly->OverlapPoint({450, 450}));
}

TEST_F(EventSystemTest, CameraScreenAndWorldPoints) {
    GameObject* cam = GameObject::Create("cam");
    cam->transform()->setLocalPosition({10, 20, -10});
    auto* c = cam->AddComponent<Camera>();
    c->orthographic = true;
    c->orthographicSize = 5;  // 1000 px high: 100 px per unit
    // The screen is 1000 x 1000 with its centre on the camera's axis. Pixel 600 is 100 right of
    // it, so 10 + 1 = 11; pixel 400 is 100 below it, so 20 - 1 = 19; depth 10 from z = -10 gives
    // 0.
    const Vector3 w = c->ScreenToWorldPoint({600, 400, 10});
    EXPECT_TRUE(w == Vector3(11, 19, 0));
    // The way back: 2 units left of the camera is 500 - 200 = 300, 2 units up is 500 + 200 = 700,
    // and z is the distance ahead of the camera, 10.
    const Vector3 s = c->WorldToScreenPoint({8, 22, 0});
    EXPECT_TRUE(s == Vector3(300, 700, 10));
    c->orthographic = false;
    c->fieldOfView = 90;  // at distance 10: 10 units half height
    const Vector3 back = c->WorldToScreenPoint(c->ScreenToWorldPoint({123, 456, 10}));
    EXPECT_NEAR(back.x, 123, 1e-3);
    EXPECT_NEAR(back.y, 456, 1e-3);
    EXPECT_NEAR(c->ScreenToWorldPoint({1000, 500, 10}).x, 20, 1e-4);  // the screen's edge: 10 units off the axis
}

TEST_F(EventSystemTest, EventsSentStraightToAnObject) {
    GameObject* a = ui->ImageNode("a", nullptr, 1, 1, 1, 1);
    GameObject* child = ui->Node("child", a, 1, 1, 1, 1);
    a->AddComponent<Spy>();
    PointerEventData e(ui->eventSystem);
    // Execute looks at the given object alone. The child has no handler, so the call reports false
    // and does not climb to the parent.
    EXPECT_FALSE(ExecuteEvents::Execute<IPointerClickHandler>(child, [&](IPointerClickHandler& h) { h.OnPointerClick(e); }));
    // ExecuteHierarchy does climb, and returns the object that took the event, not the one it
    // started from.
    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy<IPointerClickHandler>(child, [&](IPointerClickHandler& h) { h.OnPointerClick(e); }), a);
    a->GetComponent<Spy>()->setEnabled(false);
    // A disabled component does not count as a handler, so the search runs past the parent and
    // finds nothing.
    EXPECT_EQ(ExecuteEvents::GetEventHandler<IPointerClickHandler>(child), nullptr);
    EXPECT_EQ(Take(), std::vector<std::string>{"a.click"});
}

// The current event system is the first active one: with its object switched off
// taps reach nothing (a second, later one takes over when there is one), and
// switched on again they arrive as before.
TEST_F(EventSystemTest, DeactivatingTheCurrentEventSystemStopsPointerEvents) {
    GameObject* button = ui->ImageNode("button", nullptr, 500, 500, 100, 100);
    button->AddComponent<ClickOnly>();
    // Returns what the tap caused, and empties the list for the next one.
    const auto tap = [&] {
        ui->TouchFrame(500, 500, TouchPhase::Began);
        ui->TouchFrame(500, 500, TouchPhase::Ended);
        return Take();
    };
    EXPECT_EQ(EventSystem::current(), ui->eventSystem);
    ui->events->SetActive(false);
    EXPECT_EQ(EventSystem::current(), nullptr);
    EXPECT_TRUE(tap().empty());
    ui->events->SetActive(true);
    EXPECT_EQ(EventSystem::current(), ui->eventSystem);
    EXPECT_EQ(tap(), std::vector<std::string>{"button.click"});
    // A tap begun before the switch-off is not finished by the switch-on.
    ui->TouchFrame(500, 500, TouchPhase::Began);
    ui->events->SetActive(false);
    // Off and on again without a frame in between, so the press has to be forgotten by the
    // switching itself. The release that follows then has no press to pair with and gives no
    // click.
    ui->events->SetActive(true);
    ui->TouchFrame(500, 500, TouchPhase::Ended);
    EXPECT_TRUE(Take().empty());
    // With a second one, switching the first off hands over to it.
    GameObject* other = GameObject::Create("OtherEventSystem");
    EventSystem* second = other->AddComponent<EventSystem>();
    // Adding a second system does not replace the first while that one is active.
    EXPECT_EQ(EventSystem::current(), ui->eventSystem);
    ui->events->SetActive(false);
    EXPECT_EQ(EventSystem::current(), second);
    // The second system, added to a bare object, drives the same scene: the tap arrives once, not
    // once per system.
    EXPECT_EQ(tap(), std::vector<std::string>{"button.click"});
}

}  // namespace
