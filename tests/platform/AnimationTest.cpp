// The animation component: how long it plays on scaled time, stopping, playing
// again, playing by itself when enabled, and what a disabled one does.
#include <gtest/gtest.h>

#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Template.h"
#include "platform/Time.h"
#include "tests/support/TestSupport.h"

using namespace Engine;

namespace AnimationTests {
// Runs an animation component on engine frames and checks when it reports itself as playing. Make
// builds a disabled component on a new game object, and the tests then enable it, call Play and
// step the loop in 0.1 s frames. The component is disabled before it is added, so even one that
// plays automatically stays still until the test enables it. Make returns a raw pointer, so the
// game object has to keep the component alive.
class AnimationTest : public TestSupport::EngineTest {
protected:
    Animation* Make(float length, bool automatically) {
        GameObject* go = GameObject::Create("celebration");
        auto a = std::make_shared<Animation>();
        a->clipLength = length;
        a->playAutomatically = automatically;
        a->setEnabled(false);
        go->AddComponent(a);
        return a.get();
    }
};

TEST_F(AnimationTest, PlaysForItsClipLengthOfScaledTime) {
    // The clip lasts 1.5 s of scaled time and has ended once that time is reached: 14 frames give
    // 1.4 s and it still plays, 15 give 1.5 s and it doesn't. At scale 0.5, 15 frames count as
    // 0.75 s, and at scale 0 no number of frames uses up the clip.
    const struct {
        const char* what;
        float timeScale;
        int frames;  // of 0.1 s unscaled after Play
        bool playing;
    } cases[] = {
        {"at once", 1, 0, true},          {"short of the end", 1, 14, true}, {"at the end", 1, 15, false},
        {"slowed: half way", 0.5f, 15, true}, {"slowed: at the end", 0.5f, 30, false},
        {"paused clock", 0, 100, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Time::setTimeScale(c.timeScale);
        Animation* a = Make(1.5f, false);
        a->setEnabled(true);
        EXPECT_FALSE(a->isPlaying()) << "not by itself";
        EXPECT_TRUE(a->Play());
        EngineLoop::RunFrames(c.frames, 0.1f);
        EXPECT_EQ(a->isPlaying(), c.playing);
        Time::setTimeScale(1);
        EngineLoop::ResetForTests();
    }
}

TEST_F(AnimationTest, StopPlayAgainAndPlayingByItself) {
    Animation* a = Make(1, false);
    EXPECT_FALSE(a->Play()) << "disabled: nothing starts";
    EXPECT_FALSE(a->isPlaying());
    a->setEnabled(true);
    ASSERT_TRUE(a->Play());
    EngineLoop::RunFrames(8, 0.1f);
    ASSERT_TRUE(a->Play());  // from the beginning again
    // 1.6 s have now passed for a 1 s clip, but only 0.8 s since the second Play, so it still
    // plays only if that call restarted it.
    EngineLoop::RunFrames(8, 0.1f);
    EXPECT_TRUE(a->isPlaying());
    a->Stop();
    EXPECT_FALSE(a->isPlaying());
    a->Play();
    a->setEnabled(false);
    EXPECT_FALSE(a->isPlaying()) << "disabling stops it";

    Animation* automatic = Make(0.5f, true);
    EXPECT_FALSE(automatic->isPlaying());
    automatic->setEnabled(true);
    EXPECT_TRUE(automatic->isPlaying());
    EngineLoop::RunFrames(5, 0.1f);
    EXPECT_FALSE(automatic->isPlaying());
    // The component's own enabled flag isn't touched here; switching the whole object off and on
    // is enough to start the clip again.
    automatic->gameObject()->SetActive(false);
    automatic->gameObject()->SetActive(true);
    EXPECT_TRUE(automatic->isPlaying()) << "again each time it is enabled";
}

TEST_F(AnimationTest, TemplatesCarryItsFields) {
    RegisterAnimationTypes();
    auto t = ObjectTemplates::Read(R"({"name":"fx","components":[{"type":"Engine.Animation","enabled":false,)"
                                   R"("fields":{"clipLength":2.5,"playAutomatically":false}}]})",
                                   nullptr, "test");
    ASSERT_TRUE(t);
    GameObject* go = GameObject::Instantiate(t.get());
    auto* a = go->GetComponent<Animation>();
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->enabled());
    EXPECT_FLOAT_EQ(a->clipLength, 2.5f);
    EXPECT_FALSE(a->playAutomatically);
}

}  // namespace AnimationTests
