// The small widgets: the over-UI question on a real canvas, the release switch,
// the polygon-shaped touch area and the rich-text name hash.
#include <gtest/gtest.h>

#include "core/settings/AppSetting.h"
#include "core/util/Utils.h"
#include "data/userdata/UserDataHooks.h"
#include "platform/Camera.h"
#include "platform/Physics2D.h"
#include "tests/support/FrameworkTest.h"
#include "tests/support/UIScene.h"
#include "tests/ui/UISceneTest.h"
#include "ui/widgets/ClickIsOverUI.h"
#include "ui/window/UIOutlet.h"
#include "ui/widgets/SmallWidgets.h"

using namespace GameFramework;
using Engine::TouchPhase;

namespace {

class SmallWidgetsTest : public TestSupport::UISceneTest {
protected:
    void TearDown() override {
        AppSetting::IsVersionPackage = false;
        UISceneTest::TearDown();
    }
};

TEST_F(SmallWidgetsTest, PointerOverUIAsksTheEventSystem) {
    ui->ImageNode("panel", nullptr, 500, 500, 200, 200);
    const auto& click = ClickIsOverUI::Instance();
    struct Case {
        float x, y;
        bool over;
    };
    for (const Case& c : {Case{500, 500, true}, Case{401, 599, true}, Case{300, 500, false}}) {
        EXPECT_EQ(click.IsPointerOverUIObject(c.x, c.y), c.over) << c.x;
        EXPECT_EQ(click.IsPointerOverUIObject(ui->canvas->GetComponent<Engine::Canvas>(), c.x, c.y), c.over) << c.x;
    }
    // The click test and the model click follow it: a touch over the panel is on
    // UI (the model click stays silent), one beside is not.
    auto* model = Engine::GameObject::Create("model")->AddComponent<ModelClick>();
    int modelClicks = 0;
    model->vantorEvent.AddListener([&modelClicks] { ++modelClicks; });
    ui->TouchFrame(500, 500, TouchPhase::Began);
    EXPECT_TRUE(Utils::IsClickOnUI());
    model->MouseDown();
    EXPECT_EQ(modelClicks, 0);
    ui->TouchFrame(500, 500, TouchPhase::Ended);
    ui->TouchFrame(100, 100, TouchPhase::Began);
    EXPECT_FALSE(Utils::IsClickOnUI());
    model->MouseDown();
    EXPECT_EQ(modelClicks, 1);
    // A canvas without a graphic raycaster answers false for its own question.
    ui->raycaster->setEnabled(false);
    Engine::Object::Destroy(ui->raycaster);
    EXPECT_FALSE(click.IsPointerOverUIObject(ui->canvas->GetComponent<Engine::Canvas>(), 500, 500));
    EXPECT_FALSE(click.IsPointerOverUIObject(nullptr, 500, 500));
    // Without an event system: true wherever.
    Engine::Object::Destroy(ui->events);
    Engine::EngineLoop::Step();
    EXPECT_TRUE(click.IsPointerOverUIObject(100, 100));
}

TEST_F(SmallWidgetsTest, PolygonImageTakesTouchesOnlyInsideItsPolygonThroughACamera) {
    // A screen-space canvas with a camera: the UI's world is the screen.
    auto* canvas = ui->canvas->GetComponent<Engine::Canvas>();
    Engine::GameObject* cam = Engine::GameObject::Create("UICamera");
    canvas->renderMode = Engine::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam->AddComponent<Engine::Camera>();
    Engine::GameObject* go = ui->Node("area", nullptr, 500, 500, 200, 200);
    auto* image = go->AddComponent<UIPolygonImage>();
    auto* poly = go->AddComponent<Engine::PolygonCollider2D>();
    poly->points = {{0, 100}, {100, 0}, {0, -100}, {-100, 0}};  // a diamond
    EXPECT_EQ(image->Polygon(), poly);
    EXPECT_EQ(image->VertexCount(), 0);
    struct Case {
        float x, y;
        bool hit;
    };
    for (const Case& c : {Case{500, 500, true}, Case{560, 530, true}, Case{590, 590, false}, Case{410, 410, false}}) {
        EXPECT_EQ(ClickIsOverUI::Instance().IsPointerOverUIObject(c.x, c.y), c.hit) << c.x << "," << c.y;
    }
    // An overlay canvas has no event camera: no hit.
    canvas->renderMode = Engine::RenderMode::ScreenSpaceOverlay;
    EXPECT_FALSE(ClickIsOverUI::Instance().IsPointerOverUIObject(500, 500));
}

TEST_F(SmallWidgetsTest, PolygonImageWithoutAColliderTakesNothing) {
    auto* canvas = ui->canvas->GetComponent<Engine::Canvas>();
    canvas->renderMode = Engine::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = Engine::GameObject::Create("cam")->AddComponent<Engine::Camera>();
    ui->Node("area", nullptr, 500, 500, 200, 200)->AddComponent<UIPolygonImage>();
    EXPECT_FALSE(ClickIsOverUI::Instance().IsPointerOverUIObject(500, 500));
}

TEST_F(SmallWidgetsTest, StringToValueHashCode) {
    struct Case {
        const char* text;
        int32_t hash;
    };
    const Case cases[] = {
        {"abc", 108832},
        {"", 0},
        {"a", 97},
        {"\xE4\xB8\xAD", 0x4E2D},                                  // one UTF-16 unit
        {"\xF0\x9F\x98\x80", static_cast<int32_t>((0xD83Du * 33u) ^ 0xDE00u)},  // a surrogate pair
    };
    for (const auto& c : cases) EXPECT_EQ(ZuntHelper::StringToValueHashCode(c.text), c.hash) << c.text;
    // A long name wraps at 32 bits.
    uint32_t h = 0;
    for (char ch : std::string("LiberationSans SDF Material")) h = (h * 33u) ^ static_cast<unsigned char>(ch);
    EXPECT_EQ(ZuntHelper::StringToValueHashCode("LiberationSans SDF Material"), static_cast<int32_t>(h));
}

TEST_F(SmallWidgetsTest, ReleaseSwitchHidesDebugObjectsInReleaseBuilds) {
    TestSupport::WithoutHook<std::function<bool()>> keep(UserDataHooks::IsDebugVer);
    UserDataHooks::IsDebugVer = [] { return true; };
    struct Case {
        bool versionPackage;
        bool active;
    };
    for (const Case& c : {Case{true, false}, Case{false, true}}) {
        AppSetting::IsVersionPackage = c.versionPackage;
        Engine::GameObject* go = Engine::GameObject::Create("debugOnly");
        go->AddComponent<ReleaseVerSwitch>();
        EXPECT_TRUE(go->activeSelf());  // its creation does nothing
        Engine::EngineLoop::Step();
        EXPECT_EQ(go->activeSelf(), c.active) << c.versionPackage;
    }
}

}  // namespace
