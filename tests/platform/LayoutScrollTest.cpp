// The UI toolkit's layout groups, layout elements and texts' preferred sizes; the
// scroll view's viewport, clamped movement, velocity and scroll bars; the build's
// scene list, the clipboard and the heap figures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Clipboard.h"
#include "platform/Controls.h"
#include "platform/Layout.h"
#include "platform/Profiler.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "tests/platform/PlatformTestUtil.h"
#include "tests/support/UIScene.h"

namespace LayoutScrollTests {
namespace {

using namespace Engine;

// Builds small UI trees, lets layout groups or a scroll view arrange them, and compares the
// resulting rectangles with figures worked out by hand; the last test covers scene indices, the
// clipboard and heap use. Layout and scrolling take effect either through a direct call or at the
// late update of an engine step, so a check has to follow the right one. The UI scene lives inside
// the platform fixture: it is created after the base set-up and released before the base teardown.
class LayoutScrollTest : public PlatformTest::PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        ui = std::make_unique<TestSupport::UIScene>();
    }
    void TearDown() override {
        ui.reset();
        PlatformFixture::TearDown();
    }
    // The cast is unchecked, so pass only objects whose transform is a RectTransform.
    static RectTransform* RT(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }
    // Top-left corner of a child in its parent's top-left frame (x right, y down).
    static Vector2 Corner(GameObject* go) {
        // Anchored positions have y up, hence the sign change. A 50 x 40 child with a centred
        // pivot at (35, -30) gives x = 35 - 25 = 10 and y = -(-30 + 20) = 10. The result is
        // relative to the parent's top-left corner only if the child is anchored there.
        const RectTransform* rt = RT(go);
        return {rt->anchoredPosition.x - rt->pivot.x * rt->sizeDelta.x,
                -(rt->anchoredPosition.y + (1 - rt->pivot.y) * rt->sizeDelta.y)};
    }
    std::unique_ptr<TestSupport::UIScene> ui;
};

TEST_F(LayoutScrollTest, VerticalAndHorizontalGroupsControlAndExpandTheirChildren) {
    struct Case {
        bool vertical, control, expand;
        // In the first row the second child starts at 10 + 40 + 5 = 55. In the second row the
        // leftover is 300 - 20 - 5 - 100 = 175, so the first child is 40 + 87.5 = 127.5 high and
        // the next starts at 142.5. In the third row sizes are not controlled: the children stay
        // 30 x 30 and the second starts at 10 + 30 + 5 = 45.
        std::vector<Vector2> corners, sizes;
    } cases[] = {
        // A 200 x 300 rect, padding 10 all round, spacing 5; children of 30 x 30
        // preferring 40 and 60 along the axis and 50 across it.
        {true, true, false, {{10, 10}, {10, 55}}, {{50, 40}, {50, 60}}},
        // The 175 left over shared: 87.5 more each; across, the inner width.
        {true, true, true, {{10, 10}, {10, 142.5f}}, {{180, 127.5f}, {180, 147.5f}}},
        {true, false, true, {{10, 10}, {10, 45}}, {{30, 30}, {30, 30}}},
        {false, true, false, {{10, 10}, {55, 10}}, {{40, 50}, {60, 50}}},
    };
    for (const auto& c : cases) {
        GameObject* root = ui->Node("root", nullptr, 500, 500, 200, 300);
        HorizontalOrVerticalLayoutGroup* g = c.vertical ? static_cast<HorizontalOrVerticalLayoutGroup*>(
                                                              root->AddComponent<VerticalLayoutGroup>())
                                                        : root->AddComponent<HorizontalLayoutGroup>();
        g->padding = {10, 10, 10, 10};
        g->spacing = 5;
        g->childControlWidth = g->childControlHeight = c.control;
        g->childForceExpandWidth = g->childForceExpandHeight = c.expand;
        std::vector<GameObject*> kids;
        for (float pref : {40.0f, 60.0f}) {
            GameObject* k = ui->Node("k", root, 0, 0, 30, 30);
            // The preferences swap with the direction: 40 or 60 along the group's axis, 50 across
            // it.
            auto* e = k->AddComponent<LayoutElement>();
            (c.vertical ? e->preferredHeight : e->preferredWidth) = pref;
            (c.vertical ? e->preferredWidth : e->preferredHeight) = 50;
            kids.push_back(k);
        }
        // This child and the inactive one below must take neither a slot nor spacing. If either
        // were counted, the leftover would be smaller and shared among more children, and the
        // expected corners would shift.
        GameObject* ignored = ui->Node("ignored", root, 0, 0, 30, 30);
        ignored->AddComponent<LayoutElement>()->ignoreLayout = true;
        GameObject* hidden = ui->Node("hidden", root, 0, 0, 30, 30);
        hidden->SetActive(false);
        // Lays the tree out at once, so no engine step is needed before the checks.
        LayoutRebuilder::ForceRebuildLayoutImmediate(RT(root));
        for (size_t i = 0; i < kids.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Corner(kids[i]), c.corners[i]);
            EXPECT_EQ(RT(kids[i])->sizeDelta, c.sizes[i]);
        }
        EXPECT_EQ(RT(ignored)->sizeDelta, (Vector2{30, 30}));
        Object::DestroyImmediate(root);
    }
}

TEST_F(LayoutScrollTest, GridGroupsFillRowsAndTextsHaveAPreferredSize) {
    GameObject* root = ui->Node("grid", nullptr, 500, 500, 250, 400);
    auto* grid = root->AddComponent<GridLayoutGroup>();
    // The order is left, right, top, bottom, so the first cell starts at (5, 8).
    grid->padding = {5, 0, 8, 0};
    grid->cellSize = {70, 30};
    // A column takes 70 + 10 = 80 and a row 30 + 4 = 34. Three columns need 3 * 70 + 2 * 10 = 230
    // of the 245 available and a fourth would need 310. The third cell is therefore at 5 + 2 * 80
    // = 165, and the fourth wraps to y = 8 + 34 = 42.
    grid->spacing = {10, 4};
    std::vector<GameObject*> cells;
    // Five cells fill one row of three and part of a second. They start at 1 x 1, so a size of 70
    // x 30 must come from the grid.
    for (int i = 0; i < 5; ++i) cells.push_back(ui->Node("c", root, 0, 0, 1, 1));
    EngineLoop::Step();  // groups lay out at the late update
    EXPECT_EQ(Corner(cells[0]), (Vector2{5, 8}));
    EXPECT_EQ(Corner(cells[2]), (Vector2{165, 8}));  // three columns fit in 245
    EXPECT_EQ(Corner(cells[3]), (Vector2{5, 42}));
    EXPECT_EQ(RT(cells[4])->sizeDelta, (Vector2{70, 30}));
    // Axis 1 is the height: top padding 8, two rows of 30 and one gap of 4 make 72.
    EXPECT_EQ(grid->PreferredSize(1), 8 + 30 * 2 + 4.0f);
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 1;
    // Applies the new constraint without a step. With a single column the fifth cell is in the
    // fifth row, at 8 + 4 * 34 = 144.
    grid->SetLayout();
    EXPECT_EQ(Corner(cells[4]), (Vector2{5, 8 + 4 * 34.0f}));

    GameObject* label = ui->Node("label", nullptr, 500, 500, 10, 10);
    auto* text = label->AddComponent<Text>();
    text->fontSize = 20;
    // The colour tag must add no width: four visible characters at 0.6 of the font size give 48,
    // and the second line must not come out wider. Two lines of 20 give the height of 40. The
    // label's own 10 x 10 rect does not limit either figure.
    text->text = "<color=#FF0000>abcd</color>\n中文";
    EXPECT_FLOAT_EQ(text->preferredWidth(), 4 * 0.6f * 20);
    EXPECT_FLOAT_EQ(text->preferredHeight(), 40);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(RT(label), 1), 40);
}

TEST_F(LayoutScrollTest, GroupsReadTheirPaddingFromTemplatesAndCopiesKeepIt) {
    // The template below names its components by type, so the types are registered before it is
    // read.
    RegisterUIToolkitTypes();
    RegisterControlTypes();
    struct Case {
        const char* padding;
        RectOffset expected;
        bool loads;
    } cases[] = {
        {"[1,2,3,4]", {1, 2, 3, 4}, true},
        {"[1,2,3]", {}, false},
        {"\"wide\"", {}, false},
        {"[1,2,3,4.5]", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.padding);
        // Both groups get the same padding text, which is why a bad value is expected to log two
        // lines, one per group. The padding is rejected as a whole when it has three entries, is
        // not a list or has a fraction.
        const std::string json = std::string(R"({"name":"g","transform":{"kind":"rect"},"components":[)") +
                                 R"({"type":"Engine.VerticalLayoutGroup","fields":{"spacing":3,"padding":)" +
                                 c.padding + R"(}},{"type":"Engine.GridLayoutGroup","fields":{"padding":)" + c.padding +
                                 "}}]}";
        LogCapture log;
        auto t = ObjectTemplates::Read(json, {}, "groups");
        // A bad field does not fail the template; the spacing of 3 beside it is still loaded, as
        // checked at the end of the loop.
        ASSERT_TRUE(t);
        EXPECT_EQ(log.Count("padding"), c.loads ? 0u : 2u) << "a bad padding is an error line, the default stays: "
                                                         << ::testing::PrintToString(log.Lines());
        // The checks read an instantiated copy, so the padding has to survive both the reading and
        // the copying.
        GameObject* copy = GameObject::Instantiate(t.get());
        ASSERT_NE(copy->GetComponent<VerticalLayoutGroup>(), nullptr);
        ASSERT_NE(copy->GetComponent<GridLayoutGroup>(), nullptr);
        for (const LayoutGroup* g : {static_cast<const LayoutGroup*>(copy->GetComponent<VerticalLayoutGroup>()),
                                     static_cast<const LayoutGroup*>(copy->GetComponent<GridLayoutGroup>())}) {
            const RectOffset p = g->padding;
            EXPECT_EQ((std::vector<int>{p.left, p.right, p.top, p.bottom}),
                      (std::vector<int>{c.expected.left, c.expected.right, c.expected.top, c.expected.bottom}));
        }
        EXPECT_EQ(copy->GetComponent<VerticalLayoutGroup>()->spacing, 3);
    }
}

TEST_F(LayoutScrollTest, TheScrollViewMovesInsideItsViewportWithVelocityAndBars) {
    GameObject* view = ui->ImageNode("view", nullptr, 500, 500, 300, 300);
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* port = ui->Node("viewport", view, 500, 500, 300, 200);
    GameObject* content = ui->Node("content", port, 500, 500, 300, 1000);
    // With the pivot on the top edge and the position at 0, y is the distance scrolled down.
    // Content of 1000 in a viewport of 200 can move from 0 to 800.
    RT(content)->pivot = {0, 1};
    RT(content)->anchoredPosition = {0, 0};
    scroll->content = RT(content);
    scroll->viewport = RT(port);
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    auto* bar = GameObject::CreateWith<RectTransform>("bar")->AddComponent<Scrollbar>();
    scroll->verticalScrollbar = bar;
    EngineLoop::Step();
    PointerEventData e(ui->eventSystem);
    e.scrollDelta = {0, 5000};
    scroll->OnScroll(e);
    EXPECT_EQ(RT(content)->anchoredPosition.y, 800);  // 1000 - the viewport's 200
    EngineLoop::Step();
    // The bar runs the other way from the content's y: 1 is the top and 0 the bottom, so 800 shows
    // as 0 once the step has updated it.
    EXPECT_EQ(bar->value(), 0.0f);

    // Back to the top, so the drag starts from y = 0.
    scroll->setNormalizedPosition({0, 1});
    scroll->OnBeginDrag(e);
    e.delta = {0, 10};
    scroll->OnDrag(e);  // 10 units in one 1/60 s frame
    scroll->OnEndDrag(e);
    // 10 units divided by 1/60 s is 600 units per second.
    EXPECT_FLOAT_EQ(scroll->velocity.y, 600);
    EngineLoop::Step();  // carries on and slows down
    EXPECT_GT(RT(content)->anchoredPosition.y, 10);
    EXPECT_LT(scroll->velocity.y, 600);
    // Clears the remaining velocity; otherwise the next step would carry the content further.
    scroll->StopMovement();
    const float stopped = RT(content)->anchoredPosition.y;
    EngineLoop::Step();
    EXPECT_EQ(RT(content)->anchoredPosition.y, stopped);

    std::vector<float> heard;
    bar->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    bar->setValue(0.25f);  // the bar moves the content at the next late update
    EngineLoop::Step();
    // A bar value of 0.25 is a quarter of the way up from the bottom: (1 - 0.25) * 800 = 600.
    EXPECT_FLOAT_EQ(RT(content)->anchoredPosition.y, 600);
    // One entry only: when the scroll view brings the bar into line during the step, the listener
    // must not hear a second change.
    EXPECT_EQ(heard, std::vector<float>{0.25f});

    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    e.scrollDelta = {0, 5000};
    scroll->OnScroll(e);
    // Without clamping the whole scroll is added, 600 + 5000, far past the limit of 800.
    EXPECT_FLOAT_EQ(RT(content)->anchoredPosition.y, 5600);
}

TEST_F(LayoutScrollTest, BuildScenesClipboardAndHeap) {
    SceneManager::RegisterScene("Load", [](Scene&) {});
    SceneManager::RegisterScene("Game", [](Scene&) {});
    SceneManager::RegisterScene("Load", [](Scene&) {});  // registered again: keeps its place
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
    // The scenes are loaded in the opposite order to their registration, so the index cannot be
    // mistaken for the load order.
    ASSERT_TRUE(SceneManager::LoadSceneNow("Game"));
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
    ASSERT_TRUE(SceneManager::LoadSceneNow("Load"));
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 0);

    EXPECT_EQ(GUIUtility::systemCopyBuffer(), "");
    // The text includes a character outside ASCII, so its UTF-8 bytes have to come back unchanged.
    GUIUtility::setSystemCopyBuffer("copied 文");
    EXPECT_EQ(GUIUtility::systemCopyBuffer(), "copied 文");

    // 8 << 20 is 8 MiB. The block is still held when the figure is taken, so at least that much
    // must be in use.
    auto block = std::make_unique<std::vector<char>>(8 << 20, 'x');
    const int64_t used = RuntimeHeap::InUseBytes();
    EXPECT_GE(used, int64_t{8} << 20);
    block.reset();
    RuntimeHeap::Reclaim();
    // Only a drop is required, since other allocations make the exact figure unpredictable.
    EXPECT_LT(RuntimeHeap::InUseBytes(), used);
}

}  // namespace
}  // namespace LayoutScrollTests
