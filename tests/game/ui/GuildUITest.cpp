// The finger guide over the packed game: the guide text's place, the finger's
// endless move from its start to the end point, and its end.
#include <vector>

#include "tests/game/ui/WindowsFixture.h"

namespace GameWindowsTests {
namespace {

class GuildUITest : public WindowsFixture {
protected:
    static Engine::Vector2 At(const Engine::Ref<Engine::Image>& image) { return Rect(image->gameObject())->anchoredPosition; }
    static Engine::Vector2 At(const Engine::Ref<GameObject>& go) { return Rect(go.get())->anchoredPosition; }
};

TEST_F(GuildUITest, TheGuideTextSitsHalfwayBetweenItsPlaceAndTheTopLessItsHeight) {
    auto guide = Open<GuildUI>();
    Engine::RectTransform* text = Rect(guide->txt_Guild->gameObject());
    const auto* parent = dynamic_cast<const Engine::RectTransform*>(text->parent());
    ASSERT_NE(parent, nullptr);
    // Authored at (0, 200), 100 high, in the window's 1280-high rectangle:
    // y' = (200 + 1280 × 0.5 − 100) × 0.5.
    ASSERT_FLOAT_EQ(parent->rect().height, 1280);
    ASSERT_FLOAT_EQ(text->rect().height, 100);
    EXPECT_FLOAT_EQ(text->anchoredPosition.x, 0);
    EXPECT_FLOAT_EQ(text->anchoredPosition.y, 370);
}

TEST_F(GuildUITest, TheFingerMovesToTheEndPointAndStartsAgainEveryOneAndAHalfSeconds) {
    auto guide = Open<GuildUI>();
    ASSERT_TRUE(Shown(guide->finger)) << "authored hidden, shown by the window";
    const Engine::Vector2 start = At(guide->startPoint);
    const Engine::Vector2 end = At(guide->endPoint);
    ASSERT_TRUE(guide->fingerTween.IsPlaying());
    // Frames of 0.1 s: each loop takes 15; the finger jumps back at every loop's end.
    std::vector<int> restarts;
    float previous = At(guide->finger).x;
    for (int frame = 1; frame <= 60; ++frame) {
        Engine::EngineLoop::Step(0.1f);
        const Engine::Vector2 now = At(guide->finger);
        EXPECT_FLOAT_EQ(now.y, start.y);
        EXPECT_GE(now.x, start.x - 0.01f);
        EXPECT_LE(now.x, end.x + 0.01f);
        if (now.x < previous) restarts.push_back(frame);
        previous = now.x;
    }
    ASSERT_EQ(restarts.size(), 4u) << "still looping after four loops";
    for (size_t i = 1; i < restarts.size(); ++i) EXPECT_EQ(restarts[i] - restarts[i - 1], 15);
    EXPECT_EQ(guide->fingerTween.CompletedLoops(), 4);
    EXPECT_FALSE(guide->fingerTween.IsComplete());

    guide->HideFinger();
    EXPECT_FALSE(Shown(guide->finger));
    EXPECT_FALSE(guide->fingerTween.IsActive());
    const Engine::Vector2 stopped = At(guide->finger);
    Engine::EngineLoop::RunFrames(30, 0.1f);
    EXPECT_EQ(At(guide->finger), stopped);
}

TEST_F(GuildUITest, ClosingStopsTheFinger) {
    auto guide = Open<GuildUI>();
    Engine::Tween tween = guide->fingerTween;
    ASSERT_TRUE(tween.IsActive());
    Close<GuildUI>();
    EXPECT_FALSE(tween.IsActive());
}

}  // namespace
}  // namespace GameWindowsTests
