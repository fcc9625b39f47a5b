// The UI toolkit of the stand-in: rect layout in the parent, the canvas rect from
// the screen through the scaler (also when the screen changes mid-run), sort keys,
// ray casts against graphics, screen points to world points on a rect, the
// registered component names and references kept inside an instantiated tree.
#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Template.h"
#include "platform/Log.h"
#include "platform/TypeRegistry.h"
#include "platform/UI.h"
#include "tests/support/TestSupport.h"

using namespace Engine;

namespace {

// Fixture for the toolkit tests: it pins the global screen to 1080 x 1920, so the pixel figures
// written into the tests hold, and offers helpers that build canvases and images. A test may
// change the resolution freely, because TearDown puts the saved one back.
class UIToolkitTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        // The base goes first here and last in TearDown, so the resolution is saved, changed and
        // restored while the base fixture is up.
        EngineTest::SetUp();
        saved_ = Screen::resolution;
        Screen::resolution.width = 1080;
        Screen::resolution.height = 1920;
    }
    void TearDown() override {
        Screen::resolution = saved_;
        EngineTest::TearDown();
    }
    // The cast is unchecked: pass only objects created with a RectTransform, since a plain
    // transform would give undefined behaviour. Within the fixture this method's name hides the
    // rect type, which is why the tests spell out Engine::Rect.
    static RectTransform* Rect(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }
    // An overlay root canvas (with a raycaster) scaled from 1080 x 1920 to 720 x 1280.
    static GameObject* ScreenCanvas(const std::string& name, int order) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name);
        auto* c = go->AddComponent<Canvas>();
        c->sortingOrder = order;
        auto* s = go->AddComponent<CanvasScaler>();
        s->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        s->referenceResolution = {720, 1280};
        // With a match of 1 only the height counts: 1920 / 1280 gives a scale of 1.5, and 1080 /
        // 1.5 gives the width of 720.
        s->matchWidthOrHeight = 1;
        // The ray cast tests depend on this component: a canvas whose raycaster is disabled yields
        // no hits.
        go->AddComponent<GraphicRaycaster>();
        return go;
    }
    // Adds an image whose position and size are in the parent's units. Anchors and pivot keep
    // their defaults, which callers rely on being the centre: an image at {0, 0} on a root canvas
    // is expected around the pixel {540, 960}.
    static Image* ImageUnder(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name);
        go->transform()->SetParent(parent->transform(), false);
        // Position and size are set once the parent is in place, so parenting cannot alter them.
        Rect(go)->anchoredPosition = pos;
        Rect(go)->sizeDelta = size;
        return go->AddComponent<Image>();
    }
    Resolution saved_{};
};

// Compares within float rounding and carries on after a mismatch, so one run shows all four
// values. Failures are reported at these lines, so callers that loop over cases add a trace naming
// the case.
void ExpectRect(const Engine::Rect& actual, const Engine::Rect& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

TEST_F(UIToolkitTest, ChildRectsFollowAnchorsPivotAndOffsets) {
    struct Case {
        const char* what;
        // A rect's size is its anchor span times the parent's size, plus sizeDelta. On a stretched
        // rect a negative delta is therefore an inset, and on a rect whose anchors coincide the
        // delta is the whole size.
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Engine::Rect local, world;  // world: canvas 720 x 1280 shown on 1080 x 1920 pixels (scale 1.5)
    };
    // The inset row: 720 - 180 leaves 540 units, so the left edge lies 270 left of the pivot; in
    // pixels that is 540 - 270 * 1.5 = 135, with a width of 810. The top strip hangs from its
    // pivot at the upper edge, so its local y is -200 and its lower edge on screen is (1280 - 200)
    // * 1.5 = 1620.
    const Case cases[] = {
        {"centred fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50},
         {-50, -25, 100, 50}, {465, 922.5f, 150, 75}},
        {"stretched with zero offsets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0},
         {-360, -640, 720, 1280}, {0, 0, 1080, 1920}},
        {"stretched, inset 90 each side", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-180, 0},
         {-270, -640, 540, 1280}, {135, 0, 810, 1920}},
        {"bottom-left corner, pivot at its corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 100},
         {0, 0, 100, 100}, {15, 30, 150, 150}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200},
         {-360, -200, 720, 200}, {0, 1620, 1080, 300}},
    };
    GameObject* canvas = ScreenCanvas("Canvas", 0);
    // The children pile up under one canvas without disturbing each other, since a rect is worked
    // out from its own fields and its parent.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* go = GameObject::CreateWith<RectTransform>("child");
        go->transform()->SetParent(canvas->transform(), false);
        RectTransform* rt = Rect(go);
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.anchoredPosition;
        rt->sizeDelta = c.sizeDelta;
        // The local rect is in canvas units measured from the pivot; the world rect is in pixels
        // measured from the screen's lower-left corner.
        ExpectRect(rt->rect(), c.local);
        ExpectRect(rt->worldRect(), c.world);
    }
}

// Checks that the offset setters read back unchanged and that each one moves its own corner only,
// although both corners are stored through the same position and size fields.
TEST_F(UIToolkitTest, OffsetsMoveOneCornerAndKeepTheOther) {
    GameObject* canvas = ScreenCanvas("Canvas", 0);
    GameObject* go = GameObject::CreateWith<RectTransform>("panel");
    go->transform()->SetParent(canvas->transform(), false);
    RectTransform* rt = Rect(go);
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    // An off-centre pivot makes the test strict: at 0.5 a setter that mixed up the shares of the
    // pivot and of one minus the pivot would still pass.
    rt->pivot = {0.25f, 0.75f};
    rt->setOffsetMin({90, 10});
    rt->setOffsetMax({-90, -30});
    EXPECT_EQ(rt->offsetMin(), (Vector2{90, 10}));
    EXPECT_EQ(rt->offsetMax(), (Vector2{-90, -30}));
    // In units the left edge is at 90 and the bottom at 10, with a width of 720 - 90 - 90 = 540
    // and a height of 1280 - 10 - 30 = 1240; times 1.5 this gives the pixels.
    ExpectRect(rt->worldRect(), {135, 15, 810, 1860});
    // Only the upper right corner moves, so the width grows to 720 - 90 = 630 while the lower left
    // offset must read as before.
    rt->setOffsetMax({0, 0});
    EXPECT_EQ(rt->offsetMin(), (Vector2{90, 10}));
    EXPECT_EQ(rt->rect().width, 630);
}

TEST_F(UIToolkitTest, ScalerGivesTheCanvasRectFromTheScreen) {
    struct Case {
        int screenW, screenH;
        float match;
        CanvasScaler::ScreenMatchMode mode;
        float scale, width, height;
    };
    using M = CanvasScaler::ScreenMatchMode;
    // For 2880 x 2560 the ratios to the reference are 4 in width and 2 in height. A match of 0.5
    // blends them geometrically, the root of 4 * 2 = 2.828, where a plain average would give 3.
    // Expand takes the smaller ratio, so the canvas is never below the reference size; Shrink
    // takes the larger, so it is never above it.
    const Case cases[] = {
        {1080, 1920, 1, M::MatchWidthOrHeight, 1.5f, 720, 1280},
        {1800, 2560, 1, M::MatchWidthOrHeight, 2, 900, 1280},  // a wide portrait screen: 900 units
        {1440, 1920, 0, M::MatchWidthOrHeight, 2, 720, 960},
        {1440, 2560, 0.5f, M::MatchWidthOrHeight, 2, 720, 1280},
        {2880, 2560, 0.5f, M::MatchWidthOrHeight, 2.8284271f, 1018.2338f, 905.0967f},
        {2880, 2560, 0, M::Expand, 2, 1440, 1280},
        {2880, 2560, 0, M::Shrink, 4, 720, 640},
    };
    GameObject* canvas = ScreenCanvas("Canvas", 0);
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenW) + "x" + std::to_string(c.screenH));
        // No frame runs between the change and the checks, so the scale and the canvas rect must
        // follow the current screen and scaler settings on demand.
        Screen::resolution.width = c.screenW;
        Screen::resolution.height = c.screenH;
        scaler->matchWidthOrHeight = c.match;
        scaler->screenMatchMode = c.mode;
        EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), c.scale, 1e-4);
        EXPECT_NEAR(Rect(canvas)->rect().width, c.width, 1e-2);
        EXPECT_NEAR(Rect(canvas)->rect().height, c.height, 1e-2);
    }
    // Without scaling one unit is one pixel, so the width is that of the screen left by the last
    // row.
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    EXPECT_FLOAT_EQ(Rect(canvas)->rect().width, 2880);
}

TEST_F(UIToolkitTest, ScreenChangedMidRunReachesCanvasesAndCameras) {
    GameObject* canvas = ScreenCanvas("Canvas", 0);
    auto* c = canvas->GetComponent<Canvas>();
    auto* camera = GameObject::Create("cam")->AddComponent<Camera>();
    Image* img = ImageUnder(canvas, "img", {0, 0}, {100, 100});
    struct Frame {
        int w, h;
        float canvasWidth, aspect;
    };
    // The height alone sets the scale: 1440 / 1280 = 1.125 in the last frame, and 2560 / 1.125
    // gives the width of 2275.56 units.
    for (const Frame f : {Frame{1080, 1920, 720, 0.5625f}, Frame{1440, 1920, 960, 0.75f}, Frame{2560, 1440, 2275.5557f, 1.7777778f}}) {
        Screen::resolution.width = f.w;
        Screen::resolution.height = f.h;
        EngineLoop::Step();
        SCOPED_TRACE(std::to_string(f.w) + "x" + std::to_string(f.h));
        EXPECT_NEAR(Rect(canvas)->rect().width, f.canvasWidth, 1e-2);
        EXPECT_EQ(c->renderingDisplaySize(), (Vector2{static_cast<float>(f.w), static_cast<float>(f.h)}));
        EXPECT_FLOAT_EQ(camera->aspect(), f.aspect);
        // The canvas's centre stays the screen's centre.
        const Engine::Rect r = img->rectTransform()->worldRect();
        EXPECT_NEAR(r.x + r.width / 2, f.w / 2.0f, 1e-2);
    }
    // A screen without height must give an aspect of 0, not the infinity that a plain float
    // division would produce. TearDown restores the resolution, so the zero does not reach other
    // tests.
    Screen::resolution.height = 0;
    EXPECT_EQ(camera->aspect(), 0);
}

TEST_F(UIToolkitTest, ScreenPointsToWorldPointsOnARect) {
    GameObject* camGo = GameObject::Create("cam");
    camGo->transform()->setLocalPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographic = true;
    // The orthographic size is half the visible height, so the view spans 19.2 units.
    cam->orthographicSize = 9.6f;  // 1920 px high: 100 px per unit
    // Screen-space canvases: the UI's world is the screen's pixels, camera or not.
    GameObject* screen = ScreenCanvas("Screen", 0);
    // No camera is assigned to this canvas; the camera only comes in as an argument of the calls
    // below.
    screen->GetComponent<Canvas>()->renderMode = RenderMode::ScreenSpaceCamera;
    RectTransform* onScreen = ImageUnder(screen, "a", {0, 0}, {10, 10})->rectTransform();
    // A world-space canvas 20 units in front of the camera.
    GameObject* world = GameObject::CreateWith<RectTransform>("World");
    world->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    world->transform()->setLocalPosition({0, 0, 10});
    RectTransform* inWorld = Rect(world);
    struct Case {
        const char* what;
        RectTransform* rect;
        const Camera* cam;
        Vector2 screenPoint;
        bool ok;
        Vector3 expected;
    };
    // Through the camera, {640, 1060} lies 100 px right of and above the screen's centre, which is
    // one unit each way at 100 px per unit; z is that of the canvas plane. Without a camera the
    // pixel values are taken as world x and y directly, and only z comes from the plane.
    const Case cases[] = {
        {"screen space with a camera", onScreen, cam, {540, 960}, true, {540, 960, 0}},
        {"screen space without one", onScreen, nullptr, {0, 0}, true, {0, 0, 0}},
        {"world space through the camera", inWorld, cam, {640, 1060}, true, {1, 1, 10}},
        {"world space, straight along z", inWorld, nullptr, {640, 1060}, true, {640, 1060, 10}},
        {"no rect", nullptr, cam, {1, 1}, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The sevens show whether the call writes its result: a missing rect must return false and
        // still reset the output to zero.
        Vector3 out{7, 7, 7};
        EXPECT_EQ(RectTransformUtility::ScreenPointToWorldPointInRectangle(c.rect, c.screenPoint, c.cam, out), c.ok)
            << c.what;
        EXPECT_NEAR(out.x, c.expected.x, 1e-3) << c.what;
        EXPECT_NEAR(out.y, c.expected.y, 1e-3) << c.what;
        EXPECT_NEAR(out.z, c.expected.z, 1e-3) << c.what;
    }
    // A plane behind the camera is never met.
    camGo->transform()->setLocalPosition({0, 0, 20});
    Vector3 out;
    EXPECT_FALSE(RectTransformUtility::ScreenPointToWorldPointInRectangle(inWorld, {1, 1}, cam, out));
    // The local variant must also clear its output on failure, so the old value cannot pass for a
    // point.
    Vector2 local{7, 7};
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(inWorld, {1, 1}, cam, local));
    EXPECT_EQ(local, Vector2(0, 0));
}

TEST_F(UIToolkitTest, ScreenPointsToLocalPointsInARect) {
    GameObject* camGo = GameObject::Create("cam");
    camGo->transform()->setLocalPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 9.6f;
    GameObject* canvas = ScreenCanvas("Canvas", 0);  // 1.5 px per canvas unit
    Image* image = ImageUnder(canvas, "a", {30, -20}, {100, 100});
    // The scale of 2 combines with the canvas scale of 1.5, so one local unit of the image covers
    // 3 px.
    image->transform()->setLocalScale({2, 2, 1});
    // The pivot's own pixel position: {540 + 30 * 1.5, 960 - 20 * 1.5} = {585, 930}. Taking it
    // from the rect lets the rows state plain offsets from the pivot.
    const Vector2 centre = image->rectTransform()->WorldPoint({0, 0});
    GameObject* world = GameObject::CreateWith<RectTransform>("World");
    world->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    world->transform()->setLocalPosition({0, 0, 10});
    struct Case {
        const char* what;
        RectTransform* rect;
        const Camera* cam;
        Vector2 screenPoint, expected;
    };
    // The vertical part of the scaled row works the same way: -60 px is -40 canvas units, halved
    // to -20. The last two rows use one screen point on one rect, so only the camera makes the
    // difference between {1, 1} and {640, 1060}.
    const Case cases[] = {
        {"the rect's pivot", image->rectTransform(), cam, centre, {0, 0}},
        // 30 px right: 20 canvas units, halved by the scale of 2.
        {"scaled offsets", image->rectTransform(), nullptr, centre + Vector2{30, -60}, {10, -20}},
        {"world space through the camera", Rect(world), cam, {640, 1060}, {1, 1}},
        {"world space without a camera: as overlay", Rect(world), nullptr, {640, 1060}, {640, 1060}},
    };
    for (const Case& c : cases) {
        Vector2 out{7, 7};
        EXPECT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(c.rect, c.screenPoint, c.cam, out)) << c.what;
        EXPECT_NEAR(out.x, c.expected.x, 1e-3) << c.what;
        EXPECT_NEAR(out.y, c.expected.y, 1e-3) << c.what;
    }
}

// Checks MovePivotTo by reading the pivot back through WorldPoint, under a scaled parent and with
// anchors that do not coincide.
TEST_F(UIToolkitTest, MovingThePivotToAWorldPoint) {
    GameObject* canvas = ScreenCanvas("Canvas", 0);  // 1.5 px per canvas unit
    GameObject* parent = ImageUnder(canvas, "parent", {30, -20}, {200, 200})->gameObject();
    parent->transform()->setLocalScale({2, 2, 1});
    Image* child = ImageUnder(parent, "child", {0, 0}, {10, 10});
    RectTransform* rt = child->rectTransform();
    // A corner pivot and anchors stretched along the parent's bottom edge keep the anchor
    // reference point away from the parent's centre, so a conversion that ignored either would
    // miss the target.
    rt->pivot = {0, 1};
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 0};
    // The targets follow one another on the same rect, so each move starts where the last one
    // ended. From x = 100 to x = 540 is 440 px, or 146.67 units at 3 px per unit. The z of 5 is
    // given but only x and y are checked.
    for (const Vector3 target : {Vector3{100, 200, 0}, Vector3{540, 960, 5}, Vector3{-3.5f, 0, 0}}) {
        rt->MovePivotTo(target);
        const Vector2 at = rt->WorldPoint({0, 0});
        EXPECT_NEAR(at.x, target.x, 1e-2);
        EXPECT_NEAR(at.y, target.y, 1e-2);
    }
    // An axis without world scale stays where it is.
    parent->transform()->setLocalScale({0, 1, 1});
    const Vector2 before = rt->anchoredPosition;
    rt->MovePivotTo({1, 2, 0});
    EXPECT_EQ(rt->anchoredPosition.x, before.x);
}

// A nested canvas keeps its own order of 13 but renders with the root's 7 until overrideSorting is
// set. Its scale still comes from the root, as it has no scaler itself.
TEST_F(UIToolkitTest, NestedCanvasSortsWithItsRootUnlessItOverrides) {
    GameObject* root = ScreenCanvas("Canvas", 7);
    GameObject* child = GameObject::CreateWith<RectTransform>("window");
    child->transform()->SetParent(root->transform(), false);
    auto* nested = child->AddComponent<Canvas>();
    nested->sortingOrder = 13;
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_EQ(nested->rootCanvas(), root->GetComponent<Canvas>());
    EXPECT_EQ(nested->renderOrder(), 7);
    nested->overrideSorting = true;
    EXPECT_EQ(nested->renderOrder(), 13);
    EXPECT_FLOAT_EQ(nested->scaleFactor(), 1.5f);
}

// A layer's id is its index in the table, so ids hold only until the table is replaced: UIWindow
// goes from 1 to 2 once Back is put before it.
TEST_F(UIToolkitTest, SortingLayersByNameFromTheTable) {
    EXPECT_EQ(SortingLayer::NameToID("Default"), 0);
    EXPECT_EQ(SortingLayer::NameToID("UIWindow"), 1);
    EXPECT_EQ(SortingLayer::NameToID("Top"), 2);
    EXPECT_EQ(SortingLayer::IDToName(2), "Top");
    EXPECT_EQ(SortingLayer::IDToName(3), "");
    LogCapture log;
    // An unknown name gives 0, the same id as Default, so only the logged message tells the two
    // apart.
    EXPECT_EQ(SortingLayer::NameToID("Nope"), 0);
    EXPECT_TRUE(log.Contains("Sorting layer 'Nope' does not exist"));
    // The new list leaves out Default, which is put in front so that id 0 keeps its meaning.
    SortingLayer::SetLayers({"Back", "UIWindow"});
    EXPECT_EQ(SortingLayer::Layers(), (std::vector<std::string>{"Default", "Back", "UIWindow"}));
    EXPECT_EQ(SortingLayer::NameToID("UIWindow"), 2);
    EXPECT_EQ(SortingLayer::IDToName(1), "Back");
}

TEST_F(UIToolkitTest, TheProjectsSortingLayersAreReadAtBoot) {
    TestSupport::TempDir dir;
    const std::string file = (dir.path() / SortingLayer::kProjectFile).string();
    struct Case {
        const char* what;
        const char* text;  // null: no file
        bool read;
        std::vector<std::string> layers;
    };
    // The table as it stands after a reset. A file that cannot be used must leave it whole: in the
    // rows starting with a valid "A", that name must not get in either.
    const std::vector<std::string> kept{"Default", "UIWindow", "Top"};
    const Case cases[] = {
        {"the project's list", R"({"sortingLayers":["Back","UIWindow","Top","Front"]})", true,
         {"Default", "Back", "UIWindow", "Top", "Front"}},
        {"no file", nullptr, false, kept},
        {"not JSON", "sortingLayers", false, kept},
        {"a name that is no text", R"({"sortingLayers":["A",3]})", false, kept},
        {"an empty name", R"({"sortingLayers":["A",""]})", false, kept},
    };
    for (const Case& c : cases) {
        // Without the reset, the list read by the first row would still be in place and the rows
        // that expect the built-in layers would fail.
        SortingLayer::ResetForTests();
        // Removing a file that does not exist is no error, so this also works in the first round.
        std::filesystem::remove(file);
        if (c.text) TestSupport::WriteFile(file, c.text);
        LogCapture log;
        EXPECT_EQ(SortingLayer::LoadProjectSettings(file), c.read) << c.what;
        EXPECT_EQ(SortingLayer::Layers(), c.layers) << c.what;
        // A missing file is a normal case and stays silent, while a file that is there but
        // unusable logs exactly one error.
        EXPECT_EQ(log.Lines(LogType::Error).size(), c.text && !c.read ? 1u : 0u) << c.what;
    }
    // The engine reads the data's file when it boots.
    SortingLayer::ResetForTests();
    // This list names Default itself, so the check below also shows that it is not added a second
    // time.
    TestSupport::WriteFile(file, R"({"sortingLayers":["Default","Sky"]})");
    const std::string saved = Application::dataPath();
    // The data path is global; it is pointed at the temporary folder just for the boot and put
    // back right after.
    Application::setDataPath(dir.path().string());
    EngineLoop::Boot("");
    Application::setDataPath(saved);
    EXPECT_EQ(SortingLayer::Layers(), (std::vector<std::string>{"Default", "Sky"}));
    // The layer table outlives the test, so it is reset to keep Sky out of later ones.
    SortingLayer::ResetForTests();
}

// Checks the order of hits and then what takes a graphic out of them. The canvas's sorting decides
// first; within one canvas the later sibling comes before the earlier one.
TEST_F(UIToolkitTest, RaycastFindsTargetsFrontFirst) {
    GameObject* back = ScreenCanvas("Back", 5);
    GameObject* front = ScreenCanvas("Front", 10);
    Image* a = ImageUnder(back, "a", {0, 0}, {200, 200});
    Image* b = ImageUnder(back, "b", {0, 0}, {200, 200});  // after a in the hierarchy: in front of it
    Image* c = ImageUnder(front, "c", {0, 0}, {200, 200});
    const Vector2 centre{540, 960};
    EXPECT_EQ(RaycastGraphics(centre), (std::vector<Graphic*>{c, b, a}));
    // Each image is 200 units, or 300 px, wide and high around the centre, covering x from 390 to
    // 690 and y from 810 to 1110, so this point misses all three.
    EXPECT_TRUE(RaycastGraphics({10, 10}).empty());

    struct Case {
        const char* what;
        // Each change is paired with an undo that restores the setup, so the rows stay independent
        // of their order.
        std::function<void()> change, undo;
        std::vector<Graphic*> hits;
    };
    // The group is destroyed immediately because no frame runs between rows, and a group still
    // present would hide a and b from the next one. In the last row Back has order 5 against
    // Front's 10, yet wins because its layer UIWindow comes after Default.
    const std::vector<Case> cases = {
        {"not a raycast target", [&] { c->raycastTarget = false; }, [&] { c->raycastTarget = true; }, {b, a}},
        {"inactive object", [&] { b->gameObject()->SetActive(false); }, [&] { b->gameObject()->SetActive(true); },
         {c, a}},
        {"disabled graphic", [&] { a->setEnabled(false); }, [&] { a->setEnabled(true); }, {c, b}},
        {"group not blocking",
         [&] { back->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         [&] { Object::DestroyImmediate(back->GetComponent<CanvasGroup>()); }, {c}},
        {"canvas without raycaster", [&] { front->GetComponent<GraphicRaycaster>()->setEnabled(false); },
         [&] { front->GetComponent<GraphicRaycaster>()->setEnabled(true); }, {b, a}},
        {"order swapped", [&] { back->GetComponent<Canvas>()->sortingOrder = 20; },
         [&] { back->GetComponent<Canvas>()->sortingOrder = 5; }, {b, a, c}},
        {"later sorting layer wins over order", [&] { back->GetComponent<Canvas>()->sortingLayerName = "UIWindow"; },
         [&] { back->GetComponent<Canvas>()->sortingLayerName = "Default"; }, {b, a, c}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.change();
        // A mismatch here does not end the test, so the undo still runs and the next row starts
        // clean.
        EXPECT_EQ(RaycastGraphics(centre), k.hits);
        k.undo();
    }
}

// The canvas's group turns ray casts off for everything below it. The image's own group cuts that
// inheritance and so is hit again, until its own flag is turned off as well.
TEST_F(UIToolkitTest, AGroupIgnoringItsParentsStillBlocksByItself) {
    GameObject* canvas = ScreenCanvas("Canvas", 0);
    canvas->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Image* img = ImageUnder(canvas, "img", {0, 0}, {100, 100});
    auto* own = img->gameObject()->AddComponent<CanvasGroup>();
    own->ignoreParentGroups = true;
    EXPECT_EQ(RaycastGraphics({540, 960}), (std::vector<Graphic*>{img}));
    own->blocksRaycasts = false;
    EXPECT_TRUE(RaycastGraphics({540, 960}).empty());
}

TEST_F(UIToolkitTest, ComponentsAreRegisteredUnderTheirFullNames) {
    // Components can be added by name only once their types are registered, so this comes before
    // the loop.
    RegisterUIToolkitTypes();
    GameObject* go = GameObject::CreateWith<RectTransform>("holder");
    struct Case {
        const char* name;
        bool (*is)(Component*);
    };
    // The lambdas capture nothing and so convert to plain function pointers. Each dynamic_cast
    // proves that the name creates the right class, not merely some component.
    const Case cases[] = {
        {"Engine.Canvas", [](Component* c) { return dynamic_cast<Canvas*>(c) != nullptr; }},
        {"Engine.CanvasScaler", [](Component* c) { return dynamic_cast<CanvasScaler*>(c) != nullptr; }},
        {"Engine.CanvasGroup", [](Component* c) { return dynamic_cast<CanvasGroup*>(c) != nullptr; }},
        {"Engine.Image", [](Component* c) { return dynamic_cast<Image*>(c) != nullptr; }},
        {"Engine.Text", [](Component* c) { return dynamic_cast<Text*>(c) != nullptr; }},
        {"Engine.GraphicRaycaster", [](Component* c) { return dynamic_cast<GraphicRaycaster*>(c) != nullptr; }},
        {"Engine.Button", [](Component* c) { return dynamic_cast<Button*>(c) != nullptr; }},
        {"Engine.Camera", [](Component* c) { return dynamic_cast<Camera*>(c) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Component* added = go->AddComponent(c.name);
        // Stops at an unknown name, so that it is not reported as a component of the wrong type.
        ASSERT_NE(added, nullptr);
        EXPECT_TRUE(c.is(added));
    }
    EXPECT_TRUE(TypeRegistry::IsA<Transform>("Engine.RectTransform"));
    EXPECT_EQ(TypeRegistry::CreateAs<Component>("Engine.Graphic"), nullptr);  // abstract: no factory
}

// Holds references to an object and a component; a copy moves them to its own tree.
class Pointer : public Cloneable<Pointer> {
public:
    Ref<GameObject> object;
    Ref<Image> image;
};
// Describes the two members for reflection. A reference added to the class must be listed here
// too, or code that walks the described members will not see it.
BOOST_DESCRIBE_STRUCT(Pointer, (), (object, image))

TEST_F(UIToolkitTest, InstantiateMovesReferencesIntoTheCopy) {
    RegisterUIToolkitTypes();
    TypeRegistry::Register<Pointer, Component>("PlatformTests.Pointer");
    RegisterFields<Pointer>();
    GameObject* outside = GameObject::Create("outside");
    GameObject* templ = GameObject::CreateWith<RectTransform>("Templ");
    GameObject* child = GameObject::CreateWith<RectTransform>("child");
    child->transform()->SetParent(templ->transform(), false);
    auto* img = child->AddComponent<Image>();
    // The two components cover both directions: the one on the root points into the template's own
    // tree, the one on the child points to an object outside it.
    auto* p = templ->AddComponent<Pointer>();
    p->object = child;
    p->image = img;
    auto* q = child->AddComponent<Pointer>();
    q->object = outside;

    GameObject* copy = GameObject::Instantiate(templ);
    auto* pc = copy->GetComponent<Pointer>();
    GameObject* childCopy = copy->transform()->Find("child")->gameObject();
    // The copy must point at its own child; a reference left on the template's child would let the
    // copy change the template.
    EXPECT_EQ(pc->object.get(), childCopy);
    EXPECT_EQ(pc->image.get(), childCopy->GetComponent<Image>());
    // An object outside the copied tree has no counterpart in the copy, so the reference stays as
    // it was.
    EXPECT_EQ(childCopy->GetComponent<Pointer>()->object.get(), outside);
    EXPECT_NE(dynamic_cast<RectTransform*>(copy->transform()), nullptr);
}

TEST_F(UIToolkitTest, TemplatesCarryRectTransformsAndTheToolkitsFields) {
    RegisterUIToolkitTypes();
    // Enum fields are given as numbers: the checks below expect image type 3 to be Filled and
    // alignment 4 to be MiddleCenter. The camera reference names a child and a component type,
    // joined by a hash sign.
    const char* json = R"({"name":"Panel",
        "transform":{"kind":"rect","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[-180,0],"pivot":[0.5,1],
                     "scale":[1,1,1]},
        "components":[
          {"type":"Engine.Canvas","fields":{"overrideSorting":true,"sortingOrder":13,"sortingLayerName":"UIWindow",
                                            "renderMode":0,"worldCamera":{"ref":"cam#Engine.Camera"}}},
          {"type":"Engine.CanvasGroup","fields":{"alpha":0.4,"blocksRaycasts":false}},
          {"type":"Engine.Image","fields":{"color":[1,0,0,0.5],"raycastTarget":false,"fillAmount":0.25,"type":3}}],
        "children":[
          {"name":"label","transform":{"kind":"rect","anchoredPosition":[10,-20],"sizeDelta":[200,40]},
           "components":[{"type":"Engine.Text","fields":{"text":"确认","fontSize":28,"alignment":4}}]},
          {"name":"cam","components":[{"type":"Engine.Camera","fields":{"orthographic":true}}]}]})";
    LogCapture log;
    auto templ = ObjectTemplates::Read(json, nullptr, "Panel.prefab");
    ASSERT_NE(templ, nullptr);
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(log.Lines(LogType::Error).empty()) << log.Lines(LogType::Error).front();
    GameObject* panel = GameObject::Instantiate(templ.get());
    auto* rt = dynamic_cast<RectTransform*>(panel->transform());
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->anchorMax, (Vector2{1, 1}));
    EXPECT_EQ(rt->sizeDelta, (Vector2{-180, 0}));
    EXPECT_EQ(rt->pivot, (Vector2{0.5f, 1}));
    auto* canvas = panel->GetComponent<Canvas>();
    EXPECT_TRUE(canvas->overrideSorting);
    EXPECT_EQ(canvas->sortingOrder, 13);
    // The template names the layer; the id of 1 is its place in the built-in table.
    EXPECT_EQ(canvas->sortingLayerID(), 1);
    // The reference must lead to the camera inside the instance, found here under the instance's
    // own transform.
    EXPECT_EQ(canvas->worldCamera.get(), panel->transform()->Find("cam")->GetComponent<Camera>());
    EXPECT_FLOAT_EQ(panel->GetComponent<CanvasGroup>()->alpha, 0.4f);
    EXPECT_FALSE(panel->GetComponent<CanvasGroup>()->blocksRaycasts);
    auto* image = panel->GetComponent<Image>();
    EXPECT_EQ(image->color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(image->type, Image::Type::Filled);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.25f);
    auto* label = panel->transform()->Find("label")->GetComponent<Text>();
    EXPECT_EQ(label->text, "确认");
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(static_cast<RectTransform*>(label->transform())->anchoredPosition, (Vector2{10, -20}));
}

TEST_F(UIToolkitTest, BadRectTransformBlocksAreReported) {
    RegisterUIToolkitTypes();
    struct Case {
        const char* block;
        const char* error;
    };
    // Each block breaks one rule: too few numbers, text in place of numbers, an unknown key, and a
    // scale with two numbers where the valid template has three.
    const Case cases[] = {
        {R"({"kind":"rect","anchorMin":[0]})", "anchorMin: "},
        {R"({"kind":"rect","pivot":"middle"})", "pivot: "},
        {R"({"kind":"rect","offset":[1,2]})", "unknown key 'offset'"},
        {R"({"kind":"rect","scale":[1,1]})", "scale: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        LogCapture log;
        auto templ = ObjectTemplates::Read(std::string(R"({"name":"x","transform":)") + c.block + "}", nullptr, "x");
        ASSERT_NE(templ, nullptr);  // the node stands with a plain transform
        // One bad entry discards the whole rect block, so the node does not end up with a
        // half-filled RectTransform.
        EXPECT_EQ(dynamic_cast<RectTransform*>(templ->transform()), nullptr);
        EXPECT_TRUE(log.Contains(c.error));
    }
}

}  // namespace
