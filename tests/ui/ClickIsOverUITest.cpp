// Whether a screen point lies over UI: true without an event system, else whether
// the ray cast hits a graphic.
#include "core/util/Utils.h"
#include "platform/Input.h"
#include "tests/ui/WindowFixture.h"
#include "ui/ClickIsOverUI.h"

namespace WindowTest {
namespace {

class ClickIsOverUITest : public WindowFixture {};

TEST_F(ClickIsOverUITest, AnswersFromTheRaycastOnceThereIsAnEventSystem) {
    GameObject* canvas = BuildCanvas();
    canvas->AddComponent<Engine::GraphicRaycaster>();
    GameObject* button = Node("button", canvas);
    Rect(button)->sizeDelta = {100, 100};  // 150 x 150 pixels at the screen's centre
    button->AddComponent<Engine::Image>();
    const auto& click = ClickIsOverUI::Instance();
    EXPECT_TRUE(click.IsPointerOverUIObject(10, 10));  // no event system yet
    GameObject* events = Node("EventSystem", nullptr);
    events->AddComponent<Engine::EventSystem>();
    struct Case {
        float x, y;
        bool over;
    };
    for (const Case& c : {Case{540, 960, true}, Case{466, 886, true}, Case{10, 10, false}, Case{620, 960, false}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(click.IsPointerOverUIObject(c.x, c.y), c.over);
    }
    Engine::Input::InjectTouch({0, {540, 960}, {}, Engine::TouchPhase::Began});
    Engine::EngineLoop::Step();
    EXPECT_TRUE(Utils::IsClickOnUI());
    events->SetActive(false);
    EXPECT_TRUE(click.IsPointerOverUIObject(10, 10));
}

}  // namespace
}  // namespace WindowTest
