// Tweens: eases at known points, timing in the late phase on scaled or real time,
// backwards play, the rules for several tweens on one property, destroyed targets,
// kill and complete, delays and sequences.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "tests/support/TestSupport.h"

using namespace Engine;

namespace {

// Drives tweens frame by frame with chosen step lengths and compares what they wrote with values
// worked out by hand. Creating a tween writes nothing; EngineLoop::Step or RunFrames runs the pass
// that advances it, so the tests set options on the returned handle first and step afterwards. The
// fixture's float is reached through captured lambdas or by its address, and later tests repeat
// one scenario over three write paths that must agree. The time scale and the running tweens are
// static state shared by the tests, so a test that changes the scale puts it back to 1.
class TweenTest : public TestSupport::EngineTest {
protected:
    float value = 0;
    std::vector<std::string> events;
    GameObject* holder = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        Time::setMaximumDeltaTime(1);  // steps of up to 1 s pass unclamped
        holder = GameObject::Create("holder");
    }
    // The getter is a lambda, so the start value can be read when the tween starts and not when it
    // is built. The holder is passed as the target, which is what lets Tweens::Kill(holder) find
    // these tweens.
    Tween FloatTween(float end, float duration) {
        return Tweens::To(
            holder, std::function<float()>([this] { return value; }), [this](float v) { value = v; }, end, duration);
    }
};

TEST(EaseTest, KnownPoints) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // The out eases mirror the in eases: OutQuad at 0.25 is 1 - 0.75² = 0.4375, and OutBack at 0.8
    // is 1 minus InBack at 0.2. InBack at 0.5 is 0.25 × (2.70158 × 0.5 - 1.70158) = -0.0876975.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.25f, 0.4375f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        // back eases overshoot by 1.70158: below 0 early (in), above 1 late (out)
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InBack, 0.2f, -0.0464506f},
        {Ease::OutBack, 0.8f, 1.0464506f},
        {Ease::InOutBack, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5);
    }
    // Whatever happens in between, an ease has to meet 0 and 1 at the ends, or a tween would jump
    // at its start or miss its end value.
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InBack, Ease::OutBack,
                   Ease::InOutBack}) {
        EXPECT_NEAR(Evaluate(e, 0), 0, 1e-6);
        EXPECT_NEAR(Evaluate(e, 1), 1, 1e-6);
    }
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST_F(TweenTest, AdvancesInTheLatePhaseWithTheDefaultEase) {
    Tween t = FloatTween(10, 1);
    EXPECT_EQ(value, 0);  // nothing until a frame's late phase
    // The frame counts add up, giving 2, 5 and 10 frames since the start. OutQuad at 0.2 is 1 -
    // 0.8² = 0.36, so a tween to 10 stands at 3.6.
    struct Step {
        int frames;
        float expected;
    };
    // Frames of 0.1 s: OutQuad at 0.2, 0.5, 1.0
    for (const Step& s : {Step{2, 3.6f}, Step{3, 7.5f}, Step{5, 10}}) {
        EngineLoop::RunFrames(s.frames, 0.1f);
        EXPECT_NEAR(value, s.expected, 1e-4);
    }
    EXPECT_TRUE(t.IsComplete());
    EXPECT_EQ(Tweens::RunningCount(), 0u);
}

TEST_F(TweenTest, StartValueIsTakenWhenTheTweenStarts) {
    value = 2;
    // The delay comes on top of the duration: frames 1 to 5 wait, and frames 6 to 15 run from 3 to
    // 4, with 3.5 after the tenth.
    FloatTween(4, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    value = 3;  // changed before the start: the tween starts from here
    EngineLoop::RunFrames(5, 0.1f);
    EXPECT_FLOAT_EQ(value, 3);
    EngineLoop::RunFrames(5, 0.1f);
    EXPECT_NEAR(value, 3.5f, 1e-4);
    EngineLoop::RunFrames(5, 0.1f);
    EXPECT_FLOAT_EQ(value, 4);
}

TEST_F(TweenTest, FixedStartValue) {
    value = 0.4f;
    // From replaces the value the getter would give, so 0.4 plays no part: a quarter of the way
    // from 1 to 0 is 0.75.
    FloatTween(0, 1).From(1.0f).SetEase(Ease::Linear);
    EngineLoop::Step(0.25f);
    EXPECT_NEAR(value, 0.75f, 1e-5);
}

TEST_F(TweenTest, BackwardsRunsFromTheEndToTheStart) {
    value = 0.8f;
    // The ease still runs forward in time while start and end swap roles. OutQuad at 0.25 is
    // 0.4375, so the first step gives 0.35, and the last one lands on 0.8 instead of the 0 passed
    // as end.
    Tween t = FloatTween(0, 1).SetBackwards();
    EngineLoop::Step(0.25f);
    // from 0 towards the start value 0.8 on the default ease
    EXPECT_NEAR(value, 0.8f * 0.4375f, 1e-5);
    EngineLoop::RunFrames(3, 0.25f);
    EXPECT_FLOAT_EQ(value, 0.8f);
    EXPECT_TRUE(t.IsComplete());
}

TEST_F(TweenTest, ScaledAndRealTime) {
    struct Case {
        bool real;
        float timeScale;
        int framesToEnd;  // frames of 1/60 s until a 0.5 s tween ends; -1: not within 60
    };
    // A scaled tween at double speed needs 0.25 s of frames, which is 15, while one on real time
    // needs 30 at any scale. At scale 0 the scaled tween gets no time and does not end.
    const Case cases[] = {{false, 1, 30}, {true, 1, 30}, {true, 0, 30}, {false, 0, -1}, {false, 2, 15}, {true, 2, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.real) + " x" + std::to_string(c.timeScale));
        Time::setTimeScale(c.timeScale);
        value = 0;
        Tween t = FloatTween(1, 0.5f).SetUpdate(c.real);
        int frames = 0;
        // The cap of 60 is what ends the loop for the tween that stands still at scale 0.
        while (t.IsActive() && frames < 60) {
            EngineLoop::Step();
            ++frames;
        }
        EXPECT_EQ(t.IsComplete() ? frames : -1, c.framesToEnd);
        // The tween stopped by the frame cap is still active and would go on writing the shared
        // value during the next case.
        t.Kill();
    }
    Time::setTimeScale(1);
}

TEST_F(TweenTest, CompletionRunsAfterTheFinalValue) {
    // The -1 lies outside the tween's range, so the check fails if the callback did not run, and
    // also if it ran before the last write.
    float seen = -1;
    FloatTween(5, 0.1f).OnComplete([&] { seen = value; });
    EngineLoop::RunFrames(10);
    EXPECT_FLOAT_EQ(seen, 5);
}

TEST_F(TweenTest, TwoTweensOnOnePropertyBothRunTheLaterWritesLast) {
    // After 0.25 s the first has written 2.5. The second is then half way from 2.5 to -10, which
    // is 2.5 - 6.25 = -3.75.
    Tween first = FloatTween(10, 1).SetEase(Ease::Linear);
    Tween second = FloatTween(-10, 0.5f).SetEase(Ease::Linear);
    EngineLoop::Step(0.25f);
    // both started in this pass; the second took its start (2.5) from what the
    // first had just written, and wrote after it
    EXPECT_NEAR(value, -3.75f, 1e-5);
    EngineLoop::Step(0.25f);
    EXPECT_FLOAT_EQ(value, -10);
    EXPECT_TRUE(first.IsActive());
    // The first kept its own start and elapsed time while being overwritten, so at 0.75 s it
    // writes 7.5 and does not continue from -10.
    EngineLoop::Step(0.25f);
    EXPECT_NEAR(value, 7.5f, 1e-5);  // the first goes on alone
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenWithoutItsCallback) {
    GameObject* go = GameObject::CreateWith<RectTransform>("img");
    auto* img = go->AddComponent<Image>();
    bool completed = false;
    Tween t = Tweens::Fade(img, 0, 1).OnComplete([&] { completed = true; });
    EngineLoop::Step(0.5f);
    Object::Destroy(go);
    // Together with the first step this makes 2 s, past the tween's 1 s, so a surviving tween
    // would have completed and set the flag by now.
    EngineLoop::RunFrames(3, 0.5f);
    EXPECT_FALSE(t.IsActive());
    // Inactive but not complete is how a tween cut short differs from one that reached its end.
    EXPECT_FALSE(t.IsComplete());
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, KillAndComplete) {
    struct Case {
        const char* what;
        std::function<void(Tween&)> act;
        float value;
        bool completed;
    };
    // The action comes after 0.5 s of a linear run from 0 to 10, so 5 means the value stayed where
    // it was and 10 means it was moved to the end.
    const Case cases[] = {
        {"kill leaves the value", [](Tween& t) { t.Kill(); }, 5, false},
        {"kill with completion jumps to the end", [](Tween& t) { t.Kill(true); }, 10, true},
        {"complete", [](Tween& t) { t.Complete(); }, 10, true},
        {"kill by target", [this](Tween&) { EXPECT_EQ(Tweens::Kill(holder), 1); }, 5, false},
    };
    // Both write paths go through the same table, because an in-place tween is advanced by
    // different code once it has started.
    for (bool inPlace : {false, true})
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (inPlace ? ", written in place" : ", through a setter"));
        value = 0;
        bool completed = false;
        Tween t = (inPlace ? Tweens::To(holder, &value, 10, 1) : FloatTween(10, 1))
                      .SetEase(Ease::Linear)
                      .OnComplete([&] { completed = true; });
        EngineLoop::Step(0.25f);  // started: an in-place tween now runs inline
        EngineLoop::Step(0.25f);
        c.act(t);
        // Another 1.5 s would finish the tween if it were still being advanced, so an unchanged
        // value shows that it really stopped.
        EngineLoop::RunFrames(3, 0.5f);
        EXPECT_FLOAT_EQ(value, c.value);
        EXPECT_EQ(completed, c.completed);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, ATweenStartedDuringThePassWaitsForTheNextFrame) {
    // Declared outside the callback so that the handle to the tween created there outlives the
    // call.
    Tween later;
    FloatTween(1, 0.1f).OnComplete([&] { later = FloatTween(3, 1).SetEase(Ease::Linear); });
    EngineLoop::Step(0.1f);
    // Had the new tween been advanced in the pass that created it, it would already have moved
    // from 1 to 1.2.
    EXPECT_FLOAT_EQ(value, 1);
    // Its first own frame is the first to count: half way from 1 to 3 is 2.
    EngineLoop::Step(0.5f);
    EXPECT_NEAR(value, 2, 1e-5);
}

TEST_F(TweenTest, SequenceAppendJoinAndCallbacks) {
    GameObject* go = GameObject::CreateWith<RectTransform>("panel");
    auto* rt = static_cast<RectTransform*>(go->transform());
    // On the sequence's clock the move runs from 0 to 1 s, and the joined scale starts together
    // with it and ends at 0.5 s. The callback sits at 1 s, the float runs from 1 to 2 s, and the
    // interval fills the time up to 2.5 s.
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::AnchorPos(rt, {100, 0}, 1).SetEase(Ease::Linear))
        .Join(Tweens::Scale(rt, {2, 2, 2}, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { events.push_back("middle"); })
        .Append(FloatTween(1, 1).SetEase(Ease::Linear))
        .AppendInterval(0.5f);
    s.OnComplete([&] { events.push_back("end"); });
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    EXPECT_EQ(Tweens::RunningCount(), 1u);  // the sequence alone drives its parts

    EngineLoop::Step(0.5f);
    EXPECT_NEAR(rt->anchoredPosition.x, 50, 1e-4);
    EXPECT_NEAR(rt->localScale().x, 2, 1e-5);
    EXPECT_TRUE(events.empty());
    // This one step goes from 0.5 to 1.25 s, across the end of the move. The move has to land
    // exactly on 100, the callback fires once, and the remaining 0.25 s goes to the float.
    EngineLoop::Step(0.75f);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 100);
    EXPECT_NEAR(value, 0.25f, 1e-5);
    EXPECT_EQ(events, (std::vector<std::string>{"middle"}));
    // At 2 s the last tween is done but the trailing interval is not, so the sequence's own
    // completion has to wait.
    EngineLoop::Step(0.75f);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_EQ(events.size(), 1u);
    EngineLoop::Step(0.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"middle", "end"}));
}

TEST_F(TweenTest, PropertyShortcuts) {
    GameObject* go = GameObject::CreateWith<RectTransform>("g");
    auto* rt = static_cast<RectTransform*>(go->transform());
    auto* group = go->AddComponent<CanvasGroup>();
    auto* text = go->AddComponent<Text>();
    Tweens::Fade(group, 0, 1).SetEase(Ease::Linear);
    Tweens::ColorTo(text, Color(1, 0, 0, 0.5f), 1).SetEase(Ease::Linear);
    Tweens::Move(rt, {10, 20, 0}, 1).SetEase(Ease::Linear);
    // Half way, each property lies midway between its initial value and its end: alpha from 1 to 0
    // gives 0.5, the text's alpha from 1 to 0.5 gives 0.75, and y from 0 to 20 gives 10.
    EngineLoop::Step(0.5f);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-5);
    EXPECT_NEAR(text->color.g, 0.5f, 1e-5);
    EXPECT_NEAR(text->color.a, 0.75f, 1e-5);
    EXPECT_NEAR(rt->position().y, 10, 1e-4);
}

}  // namespace

// A field written in place without target takes the pass's shortest way; with a
// target, or through a getter and setter, the long one. Every way gives the same
// values on the same frames, to the end and the completion, whatever the settings.
TEST_F(TweenTest, InPlaceWithoutTargetMatchesTheOtherWays) {
    struct Case {
        const char* what;
        Ease ease;
        float overshoot, duration, delay;
        bool real, backwards, from;
        float step, timeScale;
    };
    // The rows aim at places where the paths could drift apart. With steps of 0.05 at half speed a
    // frame counts 0.025 s, so the 0.1 s delay takes 4 frames and the 0.4 s run 16. Steps of
    // 0.0625 are exact in binary, so four of them meet 0.25 without rounding. With no duration,
    // progress cannot be elapsed time divided by duration.
    const Case cases[] = {
        {"default ease", kDefaultEase, kBackOvershoot, 1, 0, false, false, false, 1.0f / 60, 1},
        {"linear, a tenth per frame", Ease::Linear, kBackOvershoot, 1, 0, false, false, false, 0.1f, 1},
        {"in-out back, own overshoot", Ease::InOutBack, 3.5f, 0.35f, 0, false, false, false, 1.0f / 60, 1},
        {"out back, delayed", Ease::OutBack, kBackOvershoot, 0.5f, 0.25f, false, false, false, 1.0f / 60, 1},
        {"in quad, delayed, half speed", Ease::InQuad, kBackOvershoot, 0.4f, 0.1f, false, false, false, 0.05f, 0.5f},
        {"real time at half speed", Ease::InOutQuad, kBackOvershoot, 0.3f, 0.2f, true, false, false, 1.0f / 60, 0.5f},
        {"backwards from a start", Ease::InBack, kBackOvershoot, 0.6f, 0, false, true, true, 1.0f / 30, 1},
        {"a few microseconds", Ease::OutQuad, kBackOvershoot, 4e-6f, 0, false, false, false, 1e-6f, 1},
        {"ends on a frame's edge", Ease::Linear, kBackOvershoot, 0.25f, 0, false, false, false, 0.0625f, 1},
        {"no duration", Ease::Linear, kBackOvershoot, 0, 0.1f, false, false, false, 0.05f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Time::setTimeScale(c.timeScale);
        // The tweens hold the addresses of these locals, so all of them must have ended before the
        // case's scope closes; the loop below runs until none is left.
        float ways[3] = {-1, -1, -1};  // in place without target, with target, through a setter
        Tween tweens[3] = {
            Tweens::To(nullptr, &ways[0], 5, c.duration),
            Tweens::To(holder, &ways[1], 5, c.duration),
            Tweens::To(
                nullptr, std::function<float()>([&] { return ways[2]; }), [&](float v) { ways[2] = v; }, 5,
                c.duration),
        };
        // Holds the frame number at which each way completed; -1 means that it has not.
        std::vector<int64_t> completedAt(3, -1);
        for (int w = 0; w < 3; ++w) {
            tweens[w].SetEase(c.ease, c.overshoot).SetDelay(c.delay).SetUpdate(c.real).SetBackwards(c.backwards);
            if (c.from) tweens[w].From(2.0f);
            // The index is captured by value because the callback runs long after this loop; the
            // vector is captured by reference and lives until the case ends.
            tweens[w].OnComplete([&completedAt, w] { completedAt[static_cast<size_t>(w)] = Time::frameCount(); });
        }
        // The longest case needs about 60 frames, so the cap of 200 is reached only if a tween
        // fails to end.
        for (int frame = 0; frame < 200 && Tweens::RunningCount() > 0; ++frame) {
            EngineLoop::Step(c.step);
            SCOPED_TRACE("frame " + std::to_string(frame));
            // The setter way serves as the reference for both in-place ways, and comparing on each
            // frame catches a difference that the final value would hide.
            EXPECT_FLOAT_EQ(ways[0], ways[2]);
            EXPECT_FLOAT_EQ(ways[1], ways[2]);
            EXPECT_EQ(tweens[0].IsComplete(), tweens[2].IsComplete());
            EXPECT_EQ(tweens[1].IsComplete(), tweens[2].IsComplete());
        }
        EXPECT_EQ(Tweens::RunningCount(), 0u);
        // Without this check, three tweens that never completed would agree on -1 and pass the
        // comparisons below.
        EXPECT_NE(completedAt[2], -1);
        EXPECT_EQ(completedAt[0], completedAt[2]);
        EXPECT_EQ(completedAt[1], completedAt[2]);
        // The backwards case was given From(2), so it runs from 5 to 2 and ends on its start
        // value.
        EXPECT_FLOAT_EQ(ways[0], c.backwards ? 2.0f : 5.0f);
    }
    Time::setTimeScale(1);
}

// Many in-place tweens without target: killed ones keep their values, the others
// run on in order; one that ends between them is completed on its frame.
TEST_F(TweenTest, KillsAmongManyInPlaceTweensWithoutTarget) {
    constexpr int kCount = 64;
    // Sized once up front, since the tweens keep pointers to the elements and a reallocation would
    // leave them dangling.
    std::vector<float> fields(kCount, 0.0f);
    std::vector<Tween> tweens;
    for (int i = 0; i < kCount; ++i)
        tweens.push_back(Tweens::To(nullptr, &fields[static_cast<size_t>(i)], 1, i == 10 ? 0.2f : 1.0f)
                             .SetEase(Ease::Linear));
    EngineLoop::RunFrames(2, 0.1f);
    // Kills 0, 3, ..., 63, which is 22 tweens, from the front, the middle and the end of the list.
    // Number 10 is not among them and has already run its 0.2 s.
    for (int i = 0; i < kCount; i += 3) tweens[static_cast<size_t>(i)].Kill();
    EngineLoop::RunFrames(3, 0.1f);
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(i);
        // Killed tweens keep the 0.2 they had after two frames, number 10 stays at its end, and
        // the others are at 0.5 after five frames.
        const float expected = i % 3 == 0 ? 0.2f : i == 10 ? 1.0f : 0.5f;
        EXPECT_NEAR(fields[static_cast<size_t>(i)], expected, 1e-5);
        EXPECT_EQ(tweens[static_cast<size_t>(i)].IsActive(), i % 3 != 0 && i != 10);
    }
    // (64 + 2) / 3 rounds up to the 22 killed, and one more has finished, which leaves 64 - 22 - 1
    // = 41.
    EXPECT_EQ(Tweens::RunningCount(), static_cast<size_t>(kCount - (kCount + 2) / 3 - 1));
    EngineLoop::RunFrames(5, 0.1f);
    EXPECT_EQ(Tweens::RunningCount(), 0u);
    EXPECT_FLOAT_EQ(fields[1], 1.0f);
}

// Pausing, loops, keeping a tween after its end, a new end value and restarting, each
// the same whichever way the tween writes its value: in place without target (the
// pass's inline path), in place with a target, through a setter.
class TweenControlTest : public TweenTest {
protected:
    float ways[3] = {0, 0, 0};
    // The position in the result is the way's number in the array above. Ways 1 and 2 have the
    // holder as target and way 0 has none, so a kill by target reaches two of the three. The list
    // initialisation copies the Tween objects, so they act as handles to tweens that run
    // elsewhere.
    std::vector<Tween> Make(float end, float duration) {
        return {Tweens::To(nullptr, &ways[0], end, duration).SetEase(Ease::Linear),
                Tweens::To(holder, &ways[1], end, duration).SetEase(Ease::Linear),
                Tweens::To(
                    holder, std::function<float()>([this] { return ways[2]; }), [this](float v) { ways[2] = v; }, end,
                    duration)
                    .SetEase(Ease::Linear)};
    }
    void ExpectAll(float expected, const char* when) {
        SCOPED_TRACE(when);
        for (int w = 0; w < 3; ++w) EXPECT_NEAR(ways[w], expected, 1e-4) << "way " << w;
    }
};

TEST_F(TweenControlTest, PausedAtCreationTakesItsStartWhenItFirstMoves) {
    auto tweens = Make(10, 1);
    for (Tween& t : tweens) t.Pause();
    EngineLoop::RunFrames(5, 0.1f);
    ExpectAll(0, "paused: nothing moves");
    for (Tween& t : tweens) {
        EXPECT_TRUE(t.IsActive());
        EXPECT_FALSE(t.IsPlaying());
    }
    for (float& v : ways) v = 4;  // moved before it plays: it starts from here
    for (Tween& t : tweens) t.Play();
    EngineLoop::RunFrames(5, 0.1f);
    ExpectAll(7, "half way from 4 to 10");
    for (Tween& t : tweens) t.Pause();
    // Twenty frames are twice the tween's duration, so if paused time counted it would be over by
    // now.
    EngineLoop::RunFrames(20, 0.1f);
    ExpectAll(7, "paused half way: time and value kept");
    for (Tween& t : tweens) t.Play();
    // With these frames 0.9 s has been played: 4 + 6 × 0.9 = 9.4. The pauses add nothing to that
    // time.
    EngineLoop::RunFrames(4, 0.1f);
    ExpectAll(9.4f, "on from where it stopped");
    EngineLoop::RunFrames(1, 0.1f);
    ExpectAll(10, "at its end");
    for (Tween& t : tweens) EXPECT_TRUE(t.IsComplete());
}

TEST_F(TweenControlTest, LoopsRestartFromTheStartAndCarryTheTimeOver) {
    // Time past the end of a loop goes into the next one: 1.25 s is one loop done and 0.25 s into
    // the second, which gives 2.5. Exactly on a boundary an endless tween is already back at 0, as
    // after 40 s, while the last of a limited number of loops stays at 10. Loop counts of 0 and 1
    // both play once.
    struct Case {
        int loops;
        float after, expected;
        bool complete;
        int loopsDone;
    };
    // 0 -> 10 over 1 s, frames of 0.25 s.
    for (const Case c : {Case{-1, 1.25f, 2.5f, false, 1}, Case{-1, 3.5f, 5, false, 3}, Case{-1, 40, 0, false, 40},
                         Case{3, 2.75f, 7.5f, false, 2}, Case{3, 3, 10, true, 3}, Case{1, 1.25f, 10, true, 1},
                         Case{0, 1, 10, true, 1}}) {
        SCOPED_TRACE("loops " + std::to_string(c.loops) + " after " + std::to_string(c.after));
        // Removes the endless tweens of the case before, which would go on writing to the same
        // array.
        Tweens::ResetForTests();
        for (float& v : ways) v = 0;
        int completions = 0;
        auto tweens = Make(10, 1);
        for (Tween& t : tweens) t.SetLoops(c.loops).OnComplete([&completions] { ++completions; });
        // Adding 0.5 before the cast rounds to the nearest whole frame, so 2.75 s becomes 11
        // frames even if the division comes out slightly low.
        EngineLoop::RunFrames(static_cast<int>(c.after / 0.25f + 0.5f), 0.25f);
        ExpectAll(c.expected, "value");
        for (Tween& t : tweens) {
            EXPECT_EQ(t.IsComplete(), c.complete);
            EXPECT_EQ(t.CompletedLoops(), c.loopsDone);
        }
        // Three callbacks are one for each way: the end of a loop in the middle does not count as
        // completion.
        EXPECT_EQ(completions, c.complete ? 3 : 0);
    }
}

TEST_F(TweenControlTest, AKeptTweenStaysUsableAfterItsEnd) {
    auto tweens = Make(10, 1);
    // A kept tween passes through a state of its own at the end: complete and active, yet not
    // playing and not counted as running.
    for (Tween& t : tweens) t.SetAutoKill(false);
    // The contrast: with the default setting, the end makes the tween inactive for good.
    Tween plain = Tweens::To(nullptr, &value, 10, 1).SetEase(Ease::Linear);
    EngineLoop::RunFrames(6, 0.25f);
    ExpectAll(10, "ended");
    EXPECT_EQ(Tweens::RunningCount(), 0u);
    for (Tween& t : tweens) {
        EXPECT_TRUE(t.IsComplete());
        EXPECT_TRUE(t.IsActive());
        EXPECT_FALSE(t.IsPlaying());
        // Restart writes the start value within the call, so the check for 0 below needs no frame
        // in between.
        t.Restart();
    }
    plain.Restart();  // ended for good: nothing
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_FALSE(plain.IsActive());
    ExpectAll(0, "a restart goes back to the start value at once");
    EngineLoop::RunFrames(2, 0.25f);
    ExpectAll(5, "and runs again");
    // A kill ends it for good; so does a kill by target.
    tweens[0].Kill();
    // The count covers ways 1 and 2. Way 0 has no target to be found by, so it was killed through
    // its handle.
    EXPECT_EQ(Tweens::Kill(holder), 2);
    EngineLoop::RunFrames(2, 0.25f);
    ExpectAll(5, "killed where they were");
    for (Tween& t : tweens) {
        EXPECT_FALSE(t.IsActive());
        t.Restart();
    }
    ExpectAll(5, "a killed tween does not restart");
}

TEST_F(TweenControlTest, ANewEndValueKeepsTheStartAndTheDuration) {
    for (float& v : ways) v = 2;
    auto tweens = Make(10, 4);
    EngineLoop::RunFrames(1, 1);
    ExpectAll(4, "a quarter of the way to 10");
    // The elapsed time is kept as well. After the next second 2 of 4 s have passed, and half way
    // from 2 to -6 is -2.
    for (Tween& t : tweens) t.ChangeEndValue(-6.0f);
    EngineLoop::RunFrames(1, 1);
    ExpectAll(-2, "half way from 2 to -6");
    for (Tween& t : tweens) t.Restart();
    ExpectAll(2, "restarted at the first start");
    EngineLoop::RunFrames(4, 1);
    ExpectAll(-6, "the new end after the old duration");
    for (Tween& t : tweens) EXPECT_TRUE(t.IsComplete());
}

// The banner's scroll: an anchored move created paused and kept, looping without end,
// given its real end value later and restarted.
TEST_F(TweenControlTest, APausedEndlessAnchoredMoveGivenANewEnd) {
    GameObject* go = GameObject::CreateWith<RectTransform>("scroll");
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->anchoredPosition = {30, 5};
    Tween t = Tweens::AnchorPos(rt, {100, 100}, 20)
                  .SetEase(Ease::Linear)
                  .SetAutoKill(false)
                  .Pause()
                  .SetLoops(-1, LoopType::Restart);
    EngineLoop::RunFrames(3, 1);
    EXPECT_EQ(rt->anchoredPosition, Vector2(30, 5));
    t.ChangeEndValue(Vector2{-970, 5});
    // Restart also sets a paused tween going, as no Play call follows before it moves. The start
    // is (30, 5), where the object stands.
    t.Restart();
    // From 30 to -970 in 20 s is 50 units a second, so 10 s give 30 - 500 = -470. Fifteen more
    // seconds pass the loop's end and leave 5 s of the second loop: 30 - 250 = -220.
    EngineLoop::RunFrames(10, 1);
    EXPECT_NEAR(rt->anchoredPosition.x, -470, 1e-3);
    EXPECT_NEAR(rt->anchoredPosition.y, 5, 1e-4);
    EngineLoop::RunFrames(15, 1);
    EXPECT_NEAR(rt->anchoredPosition.x, -220, 1e-3);  // the second loop, a quarter in
    EXPECT_TRUE(t.IsPlaying());
    t.Pause();
    EngineLoop::RunFrames(5, 1);
    EXPECT_NEAR(rt->anchoredPosition.x, -220, 1e-3);
}

namespace TweenTurnTests {
bool SameRotation(const Quaternion& a, const Vector3& euler) { return a.ApproxEquals(Quaternion::Euler(euler)); }
}  // namespace TweenTurnTests

// The world z alone: x and y stay as they are at each step, also under a parent;
// the entrance of a piece (grow while rising to -2.5, then 0, -0.5, 0) as a sequence.
TEST_F(TweenTest, MoveZMovesTheWorldZAlone) {
    GameObject* parent = GameObject::Create("root");
    parent->transform()->setPosition({0, 0, 1});
    GameObject* piece = GameObject::Create("piece");
    piece->transform()->SetParent(parent->transform(), false);
    piece->transform()->setLocalPosition({1, 2, 2});  // world z 3
    Tweens::MoveZ(piece->transform(), -1, 1).SetEase(Ease::Linear);
    EngineLoop::Step(0.5f);
    EXPECT_TRUE(piece->transform()->position().ApproxEquals({1, 2, 1}));
    // Moves x and y while the tween is under way. The final check expects them kept, so each step
    // has to take them from the transform and not from a copy made at the start.
    piece->transform()->setPosition({4, 5, piece->transform()->position().z});
    EngineLoop::Step(0.5f);
    EXPECT_TRUE(piece->transform()->position().ApproxEquals({4, 5, -1}));
    // The target is a world coordinate: with the parent at z 1, a world z of -1 is a local z of
    // -2.
    EXPECT_NEAR(piece->transform()->localPosition().z, -2, 1e-5);

    piece->transform()->setLocalScale({0, 0, 0});
    piece->transform()->setPosition({0, 0, 2});
    Sequence enter = Tweens::NewSequence();
    enter.Append(Tweens::Scale(piece->transform(), {1, 1, 1}, 0.25f).SetEase(Ease::Linear))
        .Join(Tweens::MoveZ(piece->transform(), -2.5f, 0.25f).SetEase(Ease::Linear))
        .Append(Tweens::MoveZ(piece->transform(), 0, 0.25f).SetEase(Ease::Linear))
        .Append(Tweens::MoveZ(piece->transform(), -0.5f, 0.15f).SetEase(Ease::Linear))
        .Append(Tweens::MoveZ(piece->transform(), 0, 0.15f).SetEase(Ease::Linear));
    EXPECT_NEAR(enter.Duration(), 0.8f, 1e-6);
    // The steps add up to the sequence's 0.8 s. Each move begins where the last one stopped: half
    // way from 2 to -2.5 is -0.25, then from -2.5 to 0 it is -1.25.
    const struct {
        float step, z, scale;
    } steps[] = {{0.125f, -0.25f, 0.5f}, {0.125f, -2.5f, 1}, {0.125f, -1.25f, 1}, {0.125f, 0, 1},
                 {0.15f, -0.5f, 1},     {0.075f, -0.25f, 1}, {0.075f, 0, 1}};
    for (const auto& s : steps) {
        EngineLoop::Step(s.step);
        EXPECT_NEAR(piece->transform()->position().z, s.z, 1e-4) << Time::time();
        EXPECT_NEAR(piece->transform()->localScale().x, s.scale, 1e-5) << Time::time();
    }
    EXPECT_FALSE(enter.IsActive());
}

// A turn to Euler angles takes the shorter way from where it starts, in world space.
TEST_F(TweenTest, RotateTurnsTheShortestWayToTheAngles) {
    using TweenTurnTests::SameRotation;
    const struct {
        const char* what;
        Vector3 from, to, halfway;
    } cases[] = {
        {"350 to 10 about y passes 0", {0, 350, 0}, {0, 10, 0}, {0, 0, 0}},
        {"10 to 350 about y passes 0", {0, 10, 0}, {0, 350, 0}, {0, 0, 0}},
        {"0 to 270 about z goes back 90", {0, 0, 0}, {0, 0, 270}, {0, 0, 315}},
        {"a tilt of -5 about x and y", {0, 0, 0}, {-5, -5, 0}, {-2.5f, -2.5f, 0}},
        {"from 30 about x back to 0", {30, 0, 0}, {0, 0, 0}, {15, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* go = GameObject::Create("level");
        go->transform()->setRotation(Quaternion::Euler(c.from));
        bool done = false;
        Tweens::Rotate(go->transform(), c.to, 1).SetEase(Ease::Linear).OnComplete([&done] { done = true; });
        EngineLoop::Step(0.5f);
        const Quaternion half = go->transform()->rotation();
        const Quaternion expected = Quaternion::Euler(c.halfway);
        // A quaternion and its negative describe the same rotation, so the absolute value of the
        // dot product is compared with 1 instead of the components.
        EXPECT_GT(std::fabs(half.x * expected.x + half.y * expected.y + half.z * expected.z + half.w * expected.w),
                  1 - 1e-5f)
            << half.eulerAngles().x << " " << half.eulerAngles().y << " " << half.eulerAngles().z;
        EngineLoop::Step(0.5f);
        EXPECT_TRUE(done);
        EXPECT_TRUE(SameRotation(go->transform()->rotation(), c.to));
        Object::DestroyImmediate(go);
    }

    // World rotation under a turned parent; the start is taken when the tween starts.
    GameObject* parent = GameObject::Create("root");
    // The child's local rotation is the identity, so it begins at 90 degrees in the world and the
    // first turn covers just 10.
    parent->transform()->setRotation(Quaternion::Euler(0, 0, 90));
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform(), false);
    Sequence tilt = Tweens::NewSequence();
    tilt.Append(Tweens::Rotate(child->transform(), {0, 0, 100}, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::Rotate(child->transform(), {0, 0, 90}, 0.5f).SetEase(Ease::Linear));
    EngineLoop::Step(0.5f);
    EXPECT_TRUE(SameRotation(child->transform()->rotation(), {0, 0, 100}));
    EXPECT_TRUE(SameRotation(child->transform()->localRotation(), {0, 0, 10}));
    // Half way through the second turn, 95 shows that it started from the 100 reached by the
    // first. Had its start been read when the sequence was built, it would turn from 90 to 90.
    EngineLoop::Step(0.25f);
    EXPECT_TRUE(SameRotation(child->transform()->rotation(), {0, 0, 95}));
    EngineLoop::Step(0.25f);
    EXPECT_TRUE(child->transform()->localRotation().ApproxEquals(Quaternion::identity()));
}
