// Screen adaptation: notch insets, the canvas's scaling for the screen's aspect and
// its re-adaptation, and the cameras fitted to a design size.
#include <gtest/gtest.h>

#include "core/settings/AppSetting.h"
#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "tests/support/FrameworkTest.h"
#include "ui/widgets/ScreenAdaptation.h"

namespace {

using namespace GameFramework;
using Fit = Engine::AspectRatioFitter::AspectMode;

class ScreenAdaptationTest : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // The resolution is global state that every test here overwrites, so it is saved first and
        // put back in TearDown.
        saved_ = Engine::Screen::resolution;
    }
    void TearDown() override {
        Engine::Screen::resolution = saved_;
        FrameworkTest::TearDown();
    }
    static void ScreenSize(int w, int h) {
        Engine::Screen::resolution.width = w;
        Engine::Screen::resolution.height = h;
    }
    Engine::Resolution saved_;
};

TEST_F(ScreenAdaptationTest, NotchInsets) {
    struct Case {
        bool portrait;
        int w, h;
        bool doubleEnded;
        float inset;
        // Offsets are measured from the anchors, so moving an edge inwards makes offsetMin
        // positive and offsetMax negative.
        Engine::Vector2 offsetMin, offsetMax;
    };
    // The long side over the short side decides: 2160 / 1080 is exactly 2 and gets no inset, while
    // 2340 / 1080 is about 2.17 and does. With one end only, the inset goes to the top in portrait
    // and to the left in landscape.
    const std::vector<Case> cases = {
        {true, 1080, 2160, true, 0, {0, 0}, {0, 0}},      // exactly 2.0: none
        {true, 1080, 2340, false, 85, {0, 0}, {0, -85}},  // the top edge down
        {true, 1080, 2340, true, 85, {0, 85}, {0, -85}},
        {false, 2340, 1080, true, 85, {85, 0}, {-85, 0}},  // landscape, both ends
        {false, 2340, 1080, false, 85, {85, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        AppSetting::IsPortrait = c.portrait;
        ScreenSize(c.w, c.h);
        Engine::GameObject* go = Engine::GameObject::CreateWith<Engine::RectTransform>("panel");
        auto* rect = static_cast<Engine::RectTransform*>(go->transform());
        // Stretched anchors with a zero sizeDelta start with both offsets at 0, so whatever is
        // read afterwards is the inset itself.
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->sizeDelta = {0, 0};
        auto* bangs = go->AddComponent<AdaptiveBangs>();
        // Both flags are set before the step in which the component applies the inset.
        bangs->IsNeedAdaptiveBangs = true;
        bangs->IsDoubleEnded = c.doubleEnded;
        Engine::EngineLoop::Step();
        // The inset is also published in AppSetting, and IsBangs is true exactly when it is not
        // zero.
        EXPECT_EQ(AppSetting::BangsPixel, c.inset) << c.w << "x" << c.h;
        EXPECT_EQ(AppSetting::IsBangs, c.inset != 0);
        EXPECT_EQ(rect->offsetMin(), c.offsetMin) << c.w << "x" << c.h << c.doubleEnded;
        EXPECT_EQ(rect->offsetMax(), c.offsetMax) << c.w << "x" << c.h << c.doubleEnded;
    }
}

TEST_F(ScreenAdaptationTest, CanvasScalingFollowsTheScreen) {
    struct Case {
        Engine::Vector2 design;
        int w, h;
        Fit mode;
        // The expected match is the factor belonging to the mode: 0.25 when width controls height,
        // 0.75 when height controls width.
        float match;
        bool portrait;
    };
    // The portrait design's aspect is 0.5625: 1080 / 2340 is about 0.46 and lets width control,
    // 1536 / 2048 is 0.75 and lets height control. For the landscape design of about 1.78, width
    // controls on both sides of it, at 1.33 and at 2.17.
    const std::vector<Case> cases = {
        {{1080, 1920}, 1080, 2340, Fit::WidthControlsHeight, 0.25f, true},  // narrower than the design
        {{1080, 1920}, 1536, 2048, Fit::HeightControlsWidth, 0.75f, true},  // wider
        {{1920, 1080}, 2048, 1536, Fit::WidthControlsHeight, 0.25f, false},  // landscape design
        {{1920, 1080}, 2340, 1080, Fit::WidthControlsHeight, 0.25f, false},
    };
    for (const Case& c : cases) {
        ScreenSize(c.w, c.h);
        Engine::GameObject* go = Engine::GameObject::CreateWith<Engine::RectTransform>("canvas");
        // Kept inactive while the scaler and the two factors are filled in, since the adaptation
        // runs on activation. No step is needed after that.
        go->SetActive(false);
        go->AddComponent<Engine::CanvasScaler>()->referenceResolution = c.design;
        auto* adaptive = go->AddComponent<CanvasAdaptive>();
        adaptive->widthControlsHeightFactor = 0.25f;
        adaptive->heightControlsWidthFactor = 0.75f;
        go->SetActive(true);
        // The test never adds a fitter, so finding one shows that the adaptation supplies it.
        auto* fitter = go->GetComponent<Engine::AspectRatioFitter>();
        ASSERT_NE(fitter, nullptr);
        EXPECT_EQ(fitter->aspectMode, c.mode) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(fitter->aspectRatio, static_cast<float>(c.w) / static_cast<float>(c.h));
        EXPECT_EQ(go->GetComponent<Engine::CanvasScaler>()->matchWidthOrHeight, c.match);
        // The orientation follows the design size.
        EXPECT_EQ(AppSetting::IsPortrait, c.portrait);
        Engine::Object::Destroy(go);
    }
}

TEST_F(ScreenAdaptationTest, CanvasReadaptsAndLogsTheDesign) {
    Engine::LogCapture log;
    // The screen starts at exactly the design size, so the later change is what moves the aspect
    // from 0.5625 to 0.75.
    ScreenSize(1080, 1920);
    Engine::GameObject* go = Engine::GameObject::CreateWith<Engine::RectTransform>("canvas");
    go->SetActive(false);
    go->AddComponent<Engine::CanvasScaler>()->referenceResolution = {1080, 1920};
    auto* adaptive = go->AddComponent<CanvasAdaptive>();
    go->SetActive(true);
    Engine::EngineLoop::Step();
    ScreenSize(1536, 2048);  // the screen changes mid-run
    // One frame is enough for the component to notice the new size and adapt again.
    Engine::EngineLoop::Step();
    EXPECT_FLOAT_EQ(adaptive->AspectWhRatio, 0.75f);
    EXPECT_EQ(go->GetComponent<Engine::AspectRatioFitter>()->aspectMode, Fit::HeightControlsWidth);
    // The design line is written about a second after an adaptation, so two frames in there is
    // none yet.
    EXPECT_EQ(log.Count("DesignResolutionInfo:"), 0u);
    // 120 default frames are 2 s, enough for both delayed lines. By then the screen is 1536 x
    // 2048, so the line of the first adaptation carries that size as well.
    Engine::EngineLoop::RunFrames(120);  // past 1 s
    // Both adaptations log, each with the screen of the moment it writes.
    EXPECT_EQ(log.Count("DesignResolutionInfo:{designWidth=1080, designHeight=1920 , scaleX=0，scaleY=0，scaleWidth=1536, "
                        "scaleHeight=2048}"),
              2u);
}

TEST_F(ScreenAdaptationTest, BackgroundCoversTheRootCanvas) {
    struct Case {
        int w, h;     // the screen
        float scale;  // screen pixels per canvas unit
        Engine::Vector2 texture, size;
    };
    // The texture keeps its proportions and takes the larger of the two side ratios. For 2048 x
    // 2048 on 1080 x 1920 that is 1920 / 2048, giving 1920 x 1920; for 1000 x 3000 it is 1080 /
    // 1000, giving 1080 x 3240. In the last case the width 1080.5 becomes 1081 first, and the
    // height follows from it as 1.081 × 3000 = 3243.
    const std::vector<Case> cases = {
        {1080, 1920, 1, {2048, 2048}, {1920, 1920}},
        {1920, 1080, 1, {2048, 2048}, {1920, 1920}},
        {1080, 1920, 1, {1000, 3000}, {1080, 3240}},
        {2161, 3840, 2, {2048, 1024}, {3840, 1920}},  // a canvas of 1080.5 x 1920
        {2161, 3840, 2, {1000, 3000}, {1081, 3243}},  // both sides rounded up
    };
    for (const Case& c : cases) {
        ScreenSize(c.w, c.h);
        Engine::GameObject* root = Engine::GameObject::CreateWith<Engine::RectTransform>("canvas");
        root->AddComponent<Engine::Canvas>();
        // The canvas size is the screen divided by this factor, so 2161 pixels at 2 are 1080.5
        // units.
        root->AddComponent<Engine::CanvasScaler>()->scaleFactor = c.scale;
        // A nested canvas between them is not the root.
        Engine::GameObject* middle = Engine::GameObject::CreateWith<Engine::RectTransform>("middle");
        middle->transform()->SetParent(root->transform(), false);
        middle->AddComponent<Engine::Canvas>();
        Engine::GameObject* go = Engine::GameObject::CreateWith<Engine::RectTransform>("bg");
        go->transform()->SetParent(middle->transform(), false);
        // The texture's size is given directly, so no image has to be loaded.
        go->AddComponent<UIBGScaler>()->textureOriginSize = c.texture;
        Engine::EngineLoop::Step();
        auto* rect = static_cast<Engine::RectTransform*>(go->transform());
        // With both anchors on one point, as checked below, sizeDelta is the full size of the
        // rectangle.
        EXPECT_EQ(rect->sizeDelta, c.size) << c.w << "x" << c.h << " / " << c.scale;
        EXPECT_EQ(rect->anchorMin, (Engine::Vector2{0.5f, 0.5f}));
        EXPECT_EQ(rect->anchorMax, (Engine::Vector2{0.5f, 0.5f}));
        Engine::Object::Destroy(root);
        // Lets the destruction run before the next case builds its own canvas.
        Engine::EngineLoop::Step();
    }
}

TEST_F(ScreenAdaptationTest, BackgroundFindsItsRootCanvasAlsoWhileInactive) {
    Engine::GameObject* root = Engine::GameObject::CreateWith<Engine::RectTransform>("root");
    auto* rootCanvas = root->AddComponent<Engine::Canvas>();
    Engine::GameObject* middle = Engine::GameObject::CreateWith<Engine::RectTransform>("middle");
    middle->transform()->SetParent(root->transform(), false);
    middle->AddComponent<Engine::Canvas>();
    Engine::GameObject* go = Engine::GameObject::CreateWith<Engine::RectTransform>("bg");
    go->transform()->SetParent(middle->transform(), false);
    auto* bg = go->AddComponent<UIBGScaler>();
    // With the root inactive the whole branch is inactive, so the search must go up through
    // inactive parents as well.
    root->SetActive(false);
    EXPECT_EQ(bg->RootCanvas(), rootCanvas);
    rootCanvas->setEnabled(false);  // a disabled canvas makes the nested one the root
    // Being disabled disqualifies a canvas, while sitting on an inactive object does not.
    EXPECT_EQ(bg->RootCanvas(), middle->GetComponent<Engine::Canvas>());
    auto* loose = Engine::GameObject::CreateWith<Engine::RectTransform>("loose")->AddComponent<UIBGScaler>();
    EXPECT_EQ(loose->RootCanvas(), nullptr);
    Engine::EngineLoop::Step();  // no canvas: nothing to cover
    // 100 x 100 is the size a new rectangle has, so the step left it untouched.
    EXPECT_EQ(static_cast<Engine::RectTransform*>(loose->transform())->sizeDelta, (Engine::Vector2{100, 100}));
}

TEST_F(ScreenAdaptationTest, BackgroundSitsOnTheDisplayCentreThroughTheCanvasCamera) {
    ScreenSize(1080, 1920);
    struct Case {
        bool camera;
        float parentScale;
        Engine::Vector2 pivot;  // where the pivot lands with the parent at scale 1
    };
    // Half of 1080 x 1920 is 540, 960, and the camera cases must land there whatever the parent's
    // scale. Without a camera the pivot ends at 0, 0.
    for (const Case c : {Case{true, 1, {540, 960}}, Case{true, 2, {540, 960}}, Case{false, 1, {0, 0}}}) {
        Engine::GameObject* root = Engine::GameObject::CreateWith<Engine::RectTransform>("canvas");
        auto* canvas = root->AddComponent<Engine::Canvas>();
        if (c.camera) {
            // The canvas needs both this mode and a camera, since the display centre is converted
            // through that camera.
            canvas->renderMode = Engine::RenderMode::ScreenSpaceCamera;
            canvas->worldCamera = Engine::GameObject::Create("UICamera")->AddComponent<Engine::Camera>();
        }
        Engine::GameObject* parent = Engine::GameObject::CreateWith<Engine::RectTransform>("panel");
        parent->transform()->SetParent(root->transform(), false);
        auto* panel = static_cast<Engine::RectTransform*>(parent->transform());
        // Moves the parent off the centre, so a background that merely stayed centred on its
        // parent would miss the expected point.
        panel->anchoredPosition = {100, -50};
        panel->setLocalScale({c.parentScale, c.parentScale, 1});
        Engine::GameObject* go = Engine::GameObject::CreateWith<Engine::RectTransform>("bg");
        go->transform()->SetParent(parent->transform(), false);
        go->AddComponent<UIBGScaler>();
        Engine::EngineLoop::Step();
        // The parent's scale may be changed while the position is worked out, but it must be back
        // when the frame ends.
        EXPECT_EQ(panel->localScale(), (Engine::Vector3{c.parentScale, c.parentScale, 1}));  // restored
        // The background's offset was worked out for a parent at scale 1. Measured at scale 2, the
        // same offset would count double and the pivot would seem to be off the centre.
        panel->setLocalScale(Engine::Vector3::one());
        // The local point 0, 0 of a rectangle is its pivot.
        const Engine::Vector2 at = static_cast<Engine::RectTransform*>(go->transform())->WorldPoint({0, 0});
        EXPECT_NEAR(at.x, c.pivot.x, 1e-2) << c.camera << " " << c.parentScale;
        EXPECT_NEAR(at.y, c.pivot.y, 1e-2) << c.camera << " " << c.parentScale;
        Engine::Object::Destroy(root);
        Engine::EngineLoop::Step();
    }
}

TEST_F(ScreenAdaptationTest, Cameras) {
    struct Case {
        bool adjust;  // CameraAdjust, else ScreenFitCamera
        bool orthographic;
        int w, h;
        // The test sets neither value, so the unscaled expectations 5 and 60 are the camera's own
        // defaults.
        float size, fov;
    };
    // CameraAdjust compares the height at design width with the design height: 1600 / 1280 = 1.25,
    // applied to the size or, in perspective, to the field of view. ScreenFitCamera keeps 7.2
    // units of width visible: at aspect 0.5625 a size of 5 shows only 5.625, so the size grows to
    // 7.2 / 1.125 = 6.4.
    const std::vector<Case> cases = {
        {true, true, 1080, 2400, 5 * 1.25f, 60},   // h = 1600: scale 1.25
        {true, false, 1080, 2400, 5, 60 * 1.25f},
        {true, true, 1080, 1920, 5, 60},           // not taller than the design
        {false, true, 1920, 1080, 5, 60},          // visible width 2 × 5 × 16/9 > 7.2: stays
        {false, true, 1080, 1920, 7.2f / (2 * 0.5625f), 60},  // 6.4
    };
    for (const Case& c : cases) {
        ScreenSize(c.w, c.h);
        Engine::GameObject* go = Engine::GameObject::CreateWith<Engine::Transform>("camera");
        auto* camera = go->AddComponent<Engine::Camera>();
        // The projection is chosen before the fitting component runs, since it decides which of
        // the two values is scaled.
        camera->orthographic = c.orthographic;
        if (c.adjust) go->AddComponent<CameraAdjust>();
        else go->AddComponent<ScreenFitCamera>();
        Engine::EngineLoop::Step();
        // Both values are checked in every case, so a fit that changed the one not in use would
        // fail as well.
        EXPECT_FLOAT_EQ(camera->orthographicSize, c.size) << c.adjust << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(camera->fieldOfView, c.fov) << c.adjust << c.w << "x" << c.h;
    }
}

}  // namespace
