// Press feedback scaling and the reverse mask's stencil settings.
#include <gtest/gtest.h>

#include "platform/Button.h"
#include "platform/Controls.h"
#include "platform/Mask.h"
#include "platform/Material.h"
#include "platform/Tween.h"
#include "tests/support/FrameworkTest.h"
#include "tests/support/UIScene.h"
#include "tests/ui/UISceneTest.h"
#include "ui/widgets/ButtonScale.h"

using namespace GameFramework;
using Engine::TouchPhase;
using Engine::Vector3;

namespace {

class ButtonScaleTest : public TestSupport::UISceneTest {
protected:
    void SetUp() override {
        UISceneTest::SetUp();
        // The node is placed at 500, 500, the point that the touches below use.
        go = ui->ImageNode("btn", nullptr, 500, 500, 100, 100);
        button = go->AddComponent<Engine::Button>();
        scale = go->AddComponent<ButtonScale>();
        Engine::EngineLoop::Step();  // started: rest scale taken
    }
    float X() const { return go->transform()->localScale().x; }
    // A default step is a sixtieth of a second, so 6 frames make 0.1 s and 15 make 0.25 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::EngineLoop::Step();
    }
    Engine::GameObject* go = nullptr;
    Engine::Button* button = nullptr;
    ButtonScale* scale = nullptr;
};

TEST_F(ButtonScaleTest, PressShrinksToPointEightInATenthAndReleaseReturns) {
    ui->TouchFrame(500, 500, TouchPhase::Began);
    // The touch frame already advances the tween, so the scale lies strictly between rest and
    // target: it neither jumps nor waits a frame.
    EXPECT_LT(X(), 1.0f);
    EXPECT_GT(X(), 0.8f);
    Frames(6);  // 0.1 s
    EXPECT_NEAR(X(), 0.8f, 1e-5);
    ui->TouchFrame(500, 500, TouchPhase::Ended);
    Frames(6);
    // The press selected the button, so the release aims at rest × hover = 1.
    EXPECT_NEAR(X(), 1.0f, 1e-5);
    EXPECT_FALSE(scale->isPressed());
}

TEST_F(ButtonScaleTest, NotInteractableButtonDoesNotShrinkUntilItIsAgain) {
    button->interactable = false;
    ui->TouchFrame(500, 500, TouchPhase::Began);
    Frames(10);
    // Compared exactly, because no tween may have touched the scale at all.
    EXPECT_EQ(X(), 1.0f);
    EXPECT_FALSE(scale->showPressed);
    EXPECT_TRUE(scale->isPressed());  // pressed is kept even without scaling
    // Whether a press scales is settled when it begins, so the first press is ended and a new one
    // made after the button becomes interactable again.
    ui->TouchFrame(500, 500, TouchPhase::Ended);
    button->interactable = true;
    ui->TouchFrame(500, 500, TouchPhase::Began);
    Frames(10);
    EXPECT_TRUE(scale->showPressed);
    EXPECT_NEAR(X(), 0.8f, 1e-5);
}

TEST_F(ButtonScaleTest, WithoutAControlTheObjectCountsAsInteractable) {
    // The node has only an image, with no Button whose interactable flag could be asked.
    Engine::GameObject* plain = ui->ImageNode("plain", nullptr, 200, 200, 100, 100);
    plain->AddComponent<ButtonScale>();
    ui->TouchFrame(200, 200, TouchPhase::Began);
    Frames(10);
    EXPECT_NEAR(plain->transform()->localScale().x, 0.8f, 1e-5);
}

TEST_F(ButtonScaleTest, HoverWhilePressedChangesNothingAndExitReturnsToRest) {
    scale->showHover = true;
    scale->hover = {1.2f, 1.2f, 1.2f};
    // The handlers are called directly with a hand-made event, so nothing gets selected. The
    // release below therefore goes to plain rest, unlike the touch test, where the press selects
    // the button.
    Engine::PointerEventData e(ui->eventSystem);
    scale->OnPointerEnter(e);
    // 0.25 s is enough for the hover tween to finish, so the next step starts from a settled 1.2.
    Frames(15);
    EXPECT_NEAR(X(), 1.2f, 1e-5);
    scale->OnPointerDown(e);
    Frames(10);
    EXPECT_NEAR(X(), 0.8f, 1e-5);
    // Were this enter obeyed, the scale would climb back towards 1.2 while the pointer is still
    // down.
    scale->OnPointerEnter(e);  // pressed: ignored
    Frames(15);
    EXPECT_NEAR(X(), 0.8f, 1e-5);
    scale->OnPointerUp(e);  // nothing selected: back to rest
    Frames(10);
    EXPECT_NEAR(X(), 1.0f, 1e-5);
    // Hovers once more from rest, so that the exit has a scale of 1.2 to undo.
    scale->OnPointerEnter(e);
    Frames(15);
    scale->OnPointerExit(e);
    Frames(15);
    EXPECT_NEAR(X(), 1.0f, 1e-5);
}

TEST_F(ButtonScaleTest, RepeatPulseIgnoresPressAndCallsDuringAPulse) {
    Engine::GameObject* big = ui->ImageNode("big", nullptr, 200, 200, 100, 100);
    // A rest scale of 2 tells absolute pulse targets from relative ones: the pulse goes to 0.8 and
    // then 1.0, where multiples of the rest scale would give 1.6 and 2.
    big->transform()->setLocalScale({2, 2, 2});
    auto* pulse = big->AddComponent<ButtonScale>();
    // Set before the first step, so the component starts as a repeating one.
    pulse->IsRepeating = true;
    Engine::EngineLoop::Step();
    ui->TouchFrame(200, 200, TouchPhase::Began);
    Frames(10);
    EXPECT_EQ(big->transform()->localScale().x, 2.0f);  // no press scaling
    pulse->OnHold();
    EXPECT_FALSE(pulse->pulseReady());
    Frames(3);  // 0.05 s
    EXPECT_NEAR(big->transform()->localScale().x, 0.8f, 1e-5);
    pulse->OnHold();  // during the pulse: ignored
    // Had the second call restarted the pulse, the scale would not have reached 1.0 after these
    // three frames.
    Frames(3);
    EXPECT_NEAR(big->transform()->localScale().x, 1.0f, 1e-5);
    // The scale arrives one frame before the pulse reports itself ready again.
    Frames(1);
    EXPECT_TRUE(pulse->pulseReady());
    // Neither the press nor the ignored call may leave a tween running.
    EXPECT_EQ(Engine::Tweens::RunningCount(), 0u);
}

TEST_F(ButtonScaleTest, ReverseMarkDrawsWhereTheMasksDoNot) {
    struct Case {
        int masks;        // enclosing masks
        bool ownMask;     // an active mask on the reverse mark itself
        float stencil;    // -1: the base material
    };
    // Each enclosing mask adds one low bit: one mask gives 1, two give 1 + 2 = 3. With no mask
    // around it, or with an active mask of its own, the mark keeps the base material.
    for (const Case& c : {Case{0, false, -1}, Case{1, false, 1}, Case{2, false, 3}, Case{1, true, -1}}) {
        SCOPED_TRACE(std::to_string(c.masks) + (c.ownMask ? " own" : ""));
        Engine::GameObject* parent = nullptr;
        for (int i = 0; i < c.masks; ++i) {
            // Each mask becomes the parent of the next, so the count is a nesting depth and not a
            // number of siblings.
            parent = ui->ImageNode("mask", parent, 500, 500, 300, 300);
            parent->AddComponent<Engine::Mask>();
        }
        Engine::GameObject* markGo = ui->Node("mark", parent, 500, 500, 100, 100);
        auto* mark = markGo->AddComponent<ReverseMark>();
        if (c.ownMask) markGo->AddComponent<Engine::Mask>();
        auto mat = mark->materialForRendering();
        if (c.stencil < 0) {
            EXPECT_EQ(mat, Engine::DefaultUIMaterial());
        } else {
            EXPECT_EQ(mat->GetFloat("_Stencil"), c.stencil);
            // Reading only the bits of the enclosing masks and comparing with NotEqual lets the
            // mark draw where those masks did not all write. The zero write mask and Keep leave
            // the stencil unchanged for whatever draws later.
            EXPECT_EQ(mat->GetFloat("_StencilReadMask"), c.stencil);
            EXPECT_EQ(mat->GetFloat("_StencilWriteMask"), 0);
            EXPECT_EQ(mat->GetFloat("_StencilOp"), static_cast<float>(Engine::StencilOp::Keep));
            EXPECT_EQ(mat->GetFloat("_StencilComp"), static_cast<float>(Engine::CompareFunction::NotEqual));
            EXPECT_EQ(mat->GetFloat("_ColorMask"), static_cast<float>(Engine::ColorWriteMask::All));
            // The mark keeps hold of the very material it hands out for rendering.
            EXPECT_EQ(mark->maskMaterial, mat);
        }
    }
}

}  // namespace
