// The recycling list over a scroll view: the visible range and its rows, following
// the end, moving to an index, changing data, a viewport without size, and the
// layout step on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "debugger/scroll/DynamicScrollView.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "tests/support/FrameworkTest.h"
#include "tests/support/UIScene.h"

namespace DynamicScrollViewTests {
namespace {

using namespace GameFramework;
using Engine::GameObject;
using Engine::RectTransform;

// Drives a recycling list of 20-high rows in a 200-high viewport and checks which rows exist,
// where they lie and when they are refreshed. The fixture builds the scroll view, its content, a
// bar and an inactive row template. Make attaches a list filled with texts; a test then moves the
// content or changes data and calls OnUpdate, which does the layout. Row records what the list
// last handed it, and Shown reads those records back through the content's children. The last test
// runs the layout step without a list.
class Row : public Engine::Cloneable<Row>, public DynamicScrollItemBase<std::string, int> {
public:
    int32_t index = -1;
    std::string shown;
    // Not reset when a row is reused, so tests compare sums taken before and after a step.
    int refreshes = 0;
    int32_t Index() const override { return index; }
    void Init(RectTransform* parent) override { transform()->SetParent(parent, false); }
    void Refresh(const std::string& data, int32_t i, const int&) override {
        index = i;
        shown = data;
        ++refreshes;
    }
    void SetActive(bool on) override { gameObject()->SetActive(on); }
};

using List = DynamicScrollView<Row, std::string, int>;

class DynamicScrollViewTest : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        ui = std::make_unique<TestSupport::UIScene>();
        GameObject* view = ui->Node("view", nullptr, 500, 500, 300, 200);
        scroll = view->AddComponent<Engine::ScrollRect>();
        // The list's constructor refuses a view that scrolls both ways, so this has to be off
        // before Make is called.
        scroll->horizontal = false;
        viewport = RT(ui->Node("viewport", view, 500, 500, 300, 200));
        GameObject* c = GameObject::CreateWith<RectTransform>("content");
        c->transform()->SetParent(viewport, false);
        content = RT(c);
        // Stretched along the viewport's top edge with the pivot at the top left: scrolling down
        // raises anchoredPosition.y from 0, while rows lie at negative y.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0, 1};
        content->sizeDelta = {0, 0};
        scroll->content = content;
        scroll->viewport = viewport;
        bar = GameObject::CreateWith<RectTransform>("bar")->AddComponent<Engine::Scrollbar>();
        scroll->verticalScrollbar = bar;
        bar->SetValueWithoutNotify(1);  // at the top: not at the end
        // The height of 20 is behind the expected positions below. The template stays inactive and
        // outside the content, so Shown does not count it.
        GameObject* t = ui->Node("row", nullptr, 500, 500, 300, 20);
        row = t->AddComponent<Row>();
        t->SetActive(false);
    }
    void TearDown() override {
        // The list was given raw pointers to scene objects, so it goes before the scene.
        list.reset();
        ui.reset();
        FrameworkTest::TearDown();
    }
    static RectTransform* RT(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }
    // The new list is constructed before the one it replaces is destroyed, and both use the same
    // content. A new list follows the end, so a test that wants another position must first stop
    // that, by MoveToIndex or a drag.
    List& Make(int items) {
        list = std::make_unique<List>(scroll, viewport, content, row, 7);
        std::vector<std::string> data;
        for (int i = 0; i < items; ++i) data.push_back("item " + std::to_string(i));
        list->SetDatas(data);
        return *list;
    }
    // The data indices of the active rows in the content's child order.
    std::vector<int> Shown() const {
        std::vector<int> out;
        for (Engine::Transform* t : content->children())
            if (t->gameObject()->activeSelf()) out.push_back(t->gameObject()->GetComponent<Row>()->index);
        return out;
    }
    // Moves the content as a drag would; the scroll view's late update moves its
    // bar, which marks the list dirty.
    void ScrollTo(float y) {
        content->anchoredPosition.y = y;
        Engine::EngineLoop::Step();
    }
    // Half-open, like ShowRange: Range(20, 31) holds the eleven indices 20 to 30.
    static std::vector<int> Range(int first, int end) {
        std::vector<int> out;
        for (int i = first; i < end; ++i) out.push_back(i);
        return out;
    }
    std::unique_ptr<TestSupport::UIScene> ui;
    Engine::ScrollRect* scroll = nullptr;
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    Engine::Scrollbar* bar = nullptr;
    Row* row = nullptr;
    std::unique_ptr<List> list;
};

// At y 405, 405 / 20 makes row 20 the first. The 20 rows above it have no objects; 20 x 20 = 400
// of top padding takes their place, which puts row 20 at -400 and keeps the content at its full
// 100 x 20 = 2000.
TEST_F(DynamicScrollViewTest, OnlyTheVisibleRangeHasRowsBehindItsLeadingPadding) {
    List& l = Make(100);
    l.MoveToIndex(21);  // stops following the end
    // Set after MoveToIndex, which positions the content itself and leaves the list dirty, so
    // OnUpdate lays out for 405.
    content->anchoredPosition.y = 405;
    l.OnUpdate();
    EXPECT_EQ(l.m_ShowRange, (ShowRange{20, 31}));  // 11 cells: ceil((200 + 405 - 400) / 20)
    EXPECT_EQ(Shown(), Range(20, 31));
    EXPECT_EQ(l.m_LayoutGroup->padding.top, 400);
    EXPECT_EQ(l.m_Layout.padding.top, 400);
    EXPECT_EQ(content->rect().height, 2000);
    EXPECT_EQ(content->GetChild(0)->gameObject()->GetComponent<Row>()->shown, "item 20");
    EXPECT_EQ(RT(content->GetChild(0)->gameObject())->anchoredPosition, (Engine::Vector2{0, -400}));
    EXPECT_EQ(RT(content->GetChild(1)->gameObject())->anchoredPosition, (Engine::Vector2{0, -420}));

    // Two rows leave at the top and come back at the bottom; nothing new is made.
    ScrollTo(445);
    l.OnUpdate();
    EXPECT_EQ(Shown(), Range(22, 33));
    EXPECT_EQ(l.m_ActiveItems.size() + l.m_PoolItems.size(), 11u);
    // One step back: the row at the range's end (32) stays beside the 11 cells.
    ScrollTo(425);
    l.OnUpdate();
    EXPECT_EQ(l.m_ShowRange, (ShowRange{21, 32}));
    // Row 21 is needed again while 32 is still held, so the stock of eleven grows by one.
    EXPECT_EQ(l.m_ActiveItems.size(), 12u);
    EXPECT_EQ(Shown(), Range(21, 33));
}

// The end lies at rows x 20 - 200, but not below 0: 25 rows give 300, 26 give 320 and 27 give 340.
// Five rows need just 100 and stay at 0.
TEST_F(DynamicScrollViewTest, FollowsTheEndUntilDraggedBackAndAgainAtTheEnd) {
    List& l = Make(5);
    l.OnUpdate();
    EXPECT_EQ(content->anchoredPosition.y, 0);  // all fits
    EXPECT_EQ(Shown(), Range(0, 5));
    for (int i = 5; i < 25; ++i) l.AddData("more");
    l.OnUpdate();
    EXPECT_EQ(content->anchoredPosition.y, 300);
    EXPECT_TRUE(l.m_StickToEnd);

    // A drag is imitated by a held button and a content position short of the end, here 200
    // instead of 300.
    Engine::Input::InjectMouseButton(0, true);
    Engine::EngineLoop::Step();
    content->anchoredPosition.y = 200;
    l.OnUpdate();
    EXPECT_FALSE(l.m_StickToEnd);
    l.AddData("below the view");
    l.OnUpdate();
    EXPECT_EQ(content->anchoredPosition.y, 200);

    Engine::Input::InjectMouseButton(0, false);
    Engine::EngineLoop::Step();
    content->anchoredPosition.y = 320;
    // Set after the engine step, because the scroll view's late update writes the bar too. The bar
    // need not reach 0 exactly: 0.005 counts as the end.
    bar->SetValueWithoutNotify(0.005f);
    l.OnUpdate();
    EXPECT_TRUE(l.m_StickToEnd);
    l.AddData("followed");
    l.OnUpdate();
    EXPECT_EQ(content->anchoredPosition.y, 340);
    EXPECT_EQ(Shown().back(), 26);
}

// Both targets keep two rows of margin: e = index x 20 - 40 and g = (index + 1) x 20 - 160. For 50
// they are 960 and 860, at distances 840 and 940 from 1800, so e wins. The target for 99 is 1840,
// past the resting end of 1800, so it is not clamped.
TEST_F(DynamicScrollViewTest, MoveToIndexScrollsToTheNearerEdgeAndStopsFollowingButAtTheLast) {
    struct Case {
        int index;
        float y;
        bool following;
    } cases[] = {
        {99, 1840, true},    // e 1940, g 1840: g is nearer to 1800
        {50, 960, false},    // e 960, g 860: e is nearer
        {95, 1800, false},   // e 1860, g 1760: 1800 lies between, no move
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        List& l = Make(100);
        l.OnUpdate();
        // Following the end brings the new list to 100 x 20 - 200, wherever the case before left
        // the content.
        ASSERT_EQ(content->anchoredPosition.y, 1800);
        // Remaining speed would carry the content off its target, so it is cleared even for 95,
        // where the position stays.
        scroll->velocity = {0, 50};
        l.MoveToIndex(c.index);
        EXPECT_EQ(content->anchoredPosition.y, c.y);
        EXPECT_EQ(l.m_StickToEnd, c.following);
        EXPECT_EQ(scroll->velocity, (Engine::Vector2{0, 0}));
        EXPECT_TRUE(l.m_IsDirty && l.m_ForceRefresh);
    }
}

TEST_F(DynamicScrollViewTest, ChangeDataRefreshesShownRowsOnlyAndRefusesABadIndex) {
    List& l = Make(100);
    l.MoveToIndex(21);
    content->anchoredPosition.y = 405;
    l.OnUpdate();
    // Sums over the active rows, so two results compare well as long as the same eleven rows stay
    // active.
    auto refreshes = [&] {
        int n = 0;
        for (Row* r : l.m_ActiveItems) n += r->refreshes;
        return n;
    };
    const int before = refreshes();
    // Row 80 is outside the shown 20 to 30: its text is stored, but without the force flag the
    // update leaves the shown rows alone.
    l.ChangeData(80, "far away");
    EXPECT_TRUE(l.m_IsDirty);
    EXPECT_FALSE(l.m_ForceRefresh);
    l.OnUpdate();
    EXPECT_EQ(refreshes(), before);
    EXPECT_EQ(l.m_Datas[80], "far away");

    // Row 25 is on screen, which refreshes the whole range and not just that row, hence eleven
    // more calls. It is child 5 because the children begin at 20.
    l.ChangeData(25, "changed");
    EXPECT_TRUE(l.m_ForceRefresh);
    l.OnUpdate();
    EXPECT_EQ(refreshes(), before + 11);
    EXPECT_EQ(content->GetChild(5)->gameObject()->GetComponent<Row>()->shown, "changed");

    Engine::LogCapture log;
    // These are the nearest indices outside 0 to 99. Each is logged rather than thrown, and the
    // data does not grow.
    for (int bad : {100, -1}) l.ChangeData(bad, "x");
    EXPECT_EQ(log.Count("索引异常,index=100"), 1u);
    EXPECT_EQ(log.Count("索引异常,index=-1"), 1u);
    EXPECT_EQ(l.Count(), 100);
}

// The later resize calls no list method, so the dirty flag must survive the first update;
// otherwise the second would have no reason to lay out. Ten rows of 20 then fill the 200 exactly.
TEST_F(DynamicScrollViewTest, AViewportWithoutSizeWaitsAndThenLaysOutAtOnce) {
    viewport->sizeDelta = {0, 0};
    List& l = Make(10);
    l.OnUpdate();
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(l.m_IsDirty);
    viewport->sizeDelta = {300, 200};
    l.OnUpdate();
    EXPECT_EQ(Shown(), Range(0, 10));
    EXPECT_FALSE(l.m_IsDirty);
    // Clearing moves the ten rows to the pool instead of destroying them.
    l.ClearData();
    l.OnUpdate();
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(l.m_PoolItems.size(), 10u);
}

TEST_F(DynamicScrollViewTest, AScrollViewMovingBothWaysIsRefused) {
    scroll->horizontal = true;
    try {
        List l(scroll, viewport, content, row, 0);
        FAIL() << "made";
    } catch (const GameFrameworkException& e) {
        EXPECT_STREQ(e.what(), "目前不支持同时垂直跟水平滚动");
    }
}

// The second of four children is inactive, so three are placed, at steps of prefab size plus
// spacing. The third child takes the second place: 5 + 20 + 2 = 27 down, or 3 + 9 + 1 = 13 to the
// right. Across the axis its 33 is stretched to the root's 100.
TEST_F(DynamicScrollViewTest, TheLayoutStepPlacesActiveChildrenAndSizesItsRoot) {
    struct Case {
        bool vertical;
        Padding padding;
        float spacing;
        float length;
    } cases[] = {
        {true, [] { Padding p; p.top = 5; p.bottom = 5; return p; }(), 2, 74},     // 5 + 3 x 22 - 2 + 5
        {false, [] { Padding p; p.left = 3; p.right = 4; return p; }(), 1, 37},   // 3 + 3 x 10 + 4, last spacing kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vertical ? "vertical" : "horizontal");
        GameObject* root = ui->Node("root", nullptr, 500, 500, 100, 100);
        std::vector<GameObject*> kids;
        for (int i = 0; i < 4; ++i) kids.push_back(ui->Node("k", root, 500, 500, 33, 33));
        kids[1]->SetActive(false);
        MyLayout layout;
        layout.isVertical = c.vertical;
        layout.padding = c.padding;
        layout.spacing = c.spacing;
        layout.prefabSize = c.vertical ? Engine::Vector2{0, 20} : Engine::Vector2{9, 0};
        layout.Refresh(RT(root));
        const Engine::Rect r = RT(root)->rect();
        EXPECT_EQ(c.vertical ? r.height : r.width, c.length);
        EXPECT_EQ(RT(root)->pivot, (Engine::Vector2{0, 1}));
        const Engine::Vector2 third = c.vertical ? Engine::Vector2{0, -27} : Engine::Vector2{13, 0};
        EXPECT_EQ(RT(kids[2])->anchoredPosition, third);
        EXPECT_EQ(c.vertical ? RT(kids[2])->rect().width : RT(kids[2])->rect().height, 100);
        EXPECT_EQ(RT(kids[1])->anchoredPosition, (Engine::Vector2{0, 0}));  // skipped
        Engine::Object::DestroyImmediate(root);
    }
}

}  // namespace
}  // namespace DynamicScrollViewTests
