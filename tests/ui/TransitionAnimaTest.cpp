// The transition overlay: its view built in code, fades of 0.5 s of real time,
// repeated and crossing fades.
#include "platform/Time.h"
#include "tests/ui/WindowFixture.h"
#include "ui/window/TransitionAnima.h"

namespace WindowTest {
namespace {

using Engine::EngineLoop;

class TransitionAnimaTest : public WindowFixture {};

TEST_F(TransitionAnimaTest, ViewIsBuiltOnFirstUse) {
    TransitionAnima* t = TransitionAnima::I();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(TransitionAnima::I(), t);
    // The view starts transparent and with state None: creating it starts no fade.
    GameObject* view = t->gameObject();
    EXPECT_EQ(view->name(), "TransitionAnimaView");
    EXPECT_EQ(view->GetComponent<Engine::Canvas>()->sortingOrder, 9999);
    EXPECT_EQ(view->GetComponent<Engine::Canvas>()->renderMode, Engine::RenderMode::ScreenSpaceOverlay);
    GameObject* img = view->transform()->Find("imgObj")->gameObject();
    EXPECT_TRUE(img->activeSelf());
    EXPECT_EQ(Rect(img)->sizeDelta, (Engine::Vector2{4000, 4000}));
    EXPECT_EQ(t->image()->color, Engine::Color(0, 0, 0, 0));
    EXPECT_EQ(TransitionAnima::State(), TransitionAnimaType::None);
    // a fully transparent overlay that still catches the pointer
    EXPECT_EQ(Engine::RaycastGraphics({540, 960}), (std::vector<Engine::Graphic*>{t->image()}));
}

TEST_F(TransitionAnimaTest, FadesTakeHalfASecondOfRealTimeAtTimeScaleZero) {
    // Scaled time stands still from here on, so the fades below can finish only if they count
    // unscaled time.
    Engine::Time::setTimeScale(0);
    TransitionAnima* t = TransitionAnima::I();
    int hidden = 0, shown = 0;
    t->Hide([&] { ++hidden; });
    // Thirty frames make up the 0.5 s, which is 1/60 s a frame. After 29 frames about 0.483 s have
    // passed, so the image is nearly black but the callback is still due; the next step completes
    // it.
    EngineLoop::RunFrames(29);
    EXPECT_EQ(hidden, 0);
    EXPECT_GT(t->image()->color.a, 0.9f);
    EngineLoop::Step();
    EXPECT_EQ(hidden, 1);
    EXPECT_FLOAT_EQ(t->image()->color.a, 1);
    EXPECT_TRUE(t->image()->enabled());

    t->Show([&] { ++shown; });
    // Checked before any frame runs: Show itself sets the starting alpha, it does not wait for the
    // first update.
    EXPECT_FLOAT_EQ(t->image()->color.a, 1);
    EngineLoop::RunFrames(30);
    EXPECT_EQ(shown, 1);
    EXPECT_FLOAT_EQ(t->image()->color.a, 0);
    // A finished show switches off both the image and the raycaster, so the clear overlay no
    // longer catches the pointer. After a hide the image stays enabled, as it has to cover the
    // screen.
    EXPECT_FALSE(t->image()->enabled());
    EXPECT_FALSE(t->raycaster()->enabled());
    // The time scale is global and would carry over into later tests. The checks above are
    // EXPECTs, which do not leave the test, so this line is reached even when one fails.
    Engine::Time::setTimeScale(1);
}

TEST_F(TransitionAnimaTest, RepeatedAndCrossingFades) {
    TransitionAnima* t = TransitionAnima::I();
    std::vector<std::string> done;
    t->Hide([&] { done.push_back("hide1"); });
    EngineLoop::RunFrames(30);
    t->Hide([&] { done.push_back("hide2"); });  // already black: at once
    EXPECT_EQ(done, (std::vector<std::string>{"hide1", "hide2"}));
    EXPECT_FLOAT_EQ(t->image()->color.a, 1);
    EXPECT_EQ(TransitionAnima::State(), TransitionAnimaType::Hide);

    // a show during a running hide starts from black; the hide still completes
    t->Show([&] { done.push_back("show1"); });
    EngineLoop::RunFrames(10);
    // Counted from the first show, show1 runs over frames 0 to 30, hide3 over 10 to 40 and show2
    // over 20 to 50. The loops run 10 + 10 + 40 = 60 frames, enough for all three to end, in the
    // order they were started.
    t->Hide([&] { done.push_back("hide3"); });
    EXPECT_FLOAT_EQ(t->image()->color.a, 0);
    EngineLoop::RunFrames(10);
    t->Show([&] { done.push_back("show2"); });
    EXPECT_FLOAT_EQ(t->image()->color.a, 1);
    EngineLoop::RunFrames(40);
    EXPECT_EQ(done, (std::vector<std::string>{"hide1", "hide2", "show1", "hide3", "show2"}));
    EXPECT_EQ(TransitionAnima::State(), TransitionAnimaType::Show);
    t->Show([&] { done.push_back("show3"); });
    // No frame runs between the call and this check: a show that is already complete calls back
    // before it returns.
    EXPECT_EQ(done.back(), "show3");
}

// A new overlay has alpha 0, the same value a finished show ends on. Show must still fade here and
// not take the overlay for one already shown; the state None tells the two apart.
TEST_F(TransitionAnimaTest, ShowOnAFreshOverlayFadesFromBlack) {
    TransitionAnima* t = TransitionAnima::I();
    t->Show();
    EXPECT_FLOAT_EQ(t->image()->color.a, 1);
    EngineLoop::Step();
    EXPECT_LT(t->image()->color.a, 1);
    EngineLoop::RunFrames(30);
    EXPECT_FLOAT_EQ(t->image()->color.a, 0);
}

}  // namespace
}  // namespace WindowTest
