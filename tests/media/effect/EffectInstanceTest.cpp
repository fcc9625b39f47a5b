// Effect instances over the game's packed templates: sorting after loading,
// lifetimes on the scaled clock, loading races, flights and lines.
#include <set>
#include <thread>

#include "tests/media/effect/EffectFixture.h"

namespace EffectTests {
namespace {

using Engine::Canvas;
using Engine::LogCapture;
using Engine::Renderer;

// Drives single effects through the module's Show and CreateEffect and looks at the object that
// each one loads. SetUp installs the effect config, so the ids used below resolve to rows of the
// table. A test then asks for an effect, waits for its object with Loaded, steps frames and reads
// the effect's fields or the object's transform, sorting and activity. Effects from Show are
// looked up again by UID, while those from CreateEffect are held by the test itself. Loading takes
// frames, so whatever is set right after creation is set before the object exists.
class EffectInstanceTest : public EffectFixture {
protected:
    void SetUp() override {
        EffectFixture::SetUp();
        UseConfig();
    }
    struct Sorting {
        std::string glowLayer;
        int glow, inner, spark;
        std::string sparkLayer;
    };
    // The sorting of the UI template's parts: the renderer "Glow", the canvas
    // "Inner" and the inactive renderer "Spark".
    static Sorting SortingOf(GameObject* go) {
        // The template must contain all three children by these names, because each Find result is
        // dereferenced without a check.
        Engine::Transform* t = go->transform();
        auto* glow = t->Find("Glow")->gameObject()->GetComponent<Renderer>();
        auto* inner = t->Find("Inner")->gameObject()->GetComponent<Canvas>();
        auto* spark = t->Find("Spark")->gameObject()->GetComponent<Renderer>();
        // Both parts must share one layer, which is why Sorting has a single name for the two. A
        // mismatch is recorded as a failure, but the values are still returned.
        EXPECT_EQ(inner->sortingLayerName, glow->sortingLayerName);
        return {glow->sortingLayerName, glow->sortingOrder, inner->sortingOrder, spark->sortingOrder,
                spark->sortingLayerName};
    }
};

TEST_F(EffectInstanceTest, SortingAfterLoading) {
    GameObject* ten = CanvasNode("ten", 10);
    ten->GetComponent<Canvas>()->sortingLayerName = "UIWindow";
    struct Case {
        const char* what;
        int layer, order;
        Sorting expected;
    };
    // An order is assigned to the renderer but added to the nested canvas, which is authored at 2.
    // With order 5, Glow becomes 5 and Inner 2 + 5 = 7. With -1 for both layer and order, the
    // canvas above supplies its layer and 10 + 1 = 11, so Inner becomes 2 + 11 = 13.
    const Case cases[] = {
        {"kept as authored", -1, EffectModule::KeepOwnSorting, {"Default", 3, 2, 7, "UIWindow"}},
        {"the canvas above plus one", -1, -1, {"UIWindow", 11, 13, 7, "UIWindow"}},
        {"layer -1 is Top", -1, 5, {"Top", 5, 7, 7, "UIWindow"}},
        {"a layer by id", 1, 20, {"UIWindow", 20, 22, 7, "UIWindow"}},
        {"an unknown layer id: the empty name", 77, 4, {"", 4, 6, 7, "UIWindow"}},
    };
    for (const Case& c : cases) {
        // Every case shows a fresh instance, so Inner starts again from its authored 2 and the
        // additions of earlier cases do not pile up.
        const int uid = effects->Show(2, {}, ten->transform(), c.layer, c.order);
        std::shared_ptr<BaseEffect> e = effects->Get(uid);
        ASSERT_TRUE(e) << c.what;
        // The choice between own and given sorting is already made when Show returns, before the
        // object has loaded.
        EXPECT_EQ(e->m_useSorting, c.order != EffectModule::KeepOwnSorting) << c.what;
        ASSERT_TRUE(Loaded(e)) << c.what;
        const Sorting s = SortingOf(e->gameObject.get());
        EXPECT_EQ(s.glowLayer, c.expected.glowLayer) << c.what;
        EXPECT_EQ(s.glow, c.expected.glow) << c.what;
        EXPECT_EQ(s.inner, c.expected.inner) << c.what;
        EXPECT_EQ(s.spark, c.expected.spark) << c.what << ": an inactive child keeps its own";
        EXPECT_EQ(s.sparkLayer, c.expected.sparkLayer) << c.what;
        // Nothing may be left waiting after loading, neither an applied order nor one that was
        // kept as authored.
        EXPECT_FALSE(e->m_orderPending) << c.what;
        effects->Close(uid);
    }
    // No canvas above: the order stays -1 and the layer empty.
    const int loose = effects->Show(5, {}, nullptr, -1, -1);
    // With no parent given there is no canvas to take an order from, so -1 is not replaced and
    // reaches the renderer as it is.
    ASSERT_TRUE(Loaded(effects->Get(loose)));
    EXPECT_EQ(effects->Get(loose)->gameObject->GetComponent<Renderer>()->sortingOrder, -1);
    EXPECT_EQ(effects->Get(loose)->gameObject->GetComponent<Renderer>()->sortingLayerName, "");
}

TEST_F(EffectInstanceTest, EachSetOrderAddsToTheCanvasOrderItFinds) {
    const int uid = effects->Show(2, {}, nullptr, -1, 5);
    std::shared_ptr<BaseEffect> e = effects->Get(uid);
    // The order is remembered in the effect until there is an object to apply it to.
    EXPECT_TRUE(e->m_orderPending) << "asked before the object exists";
    ASSERT_TRUE(Loaded(e));
    EXPECT_EQ(SortingOf(e->gameObject.get()).inner, 7);
    // Setting the same order twice is not neutral for a nested canvas: 2 + 5 = 7 after loading,
    // then 7 + 5 = 12. The renderer is assigned instead of added to, so Glow stays at 5.
    e->SetOrder("Top", 5);
    EXPECT_EQ(SortingOf(e->gameObject.get()).inner, 12);
    EXPECT_EQ(SortingOf(e->gameObject.get()).glow, 5);
}

TEST_F(EffectInstanceTest, LifetimesOnTheScaledClock) {
    Engine::Time::setTimeScale(0.5f);
    const int timed = effects->Show(1, nullptr);  // duration 2
    const int kept = effects->Show(2, nullptr);   // duration 0
    ASSERT_TRUE(Loaded(effects->Get(timed)));
    ASSERT_TRUE(Loaded(effects->Get(kept)));
    // Lets playing begin before the start time is sampled, so that the loading frames are not
    // counted into the lifetime.
    Frames(1);  // playing
    const double start = Engine::Time::unscaledTime();
    // The handle tests false once its object is destroyed, so it can still be asked after the
    // module has dropped the effect.
    const Engine::Ref<GameObject> object = effects->Get(timed)->gameObject;
    // A null Get is the sign that the lifetime has run out. At half speed 2 s of scaled time take
    // 2 / 0.5 = 4 s of unscaled time, and the tolerance below leaves room for whole frames.
    EXPECT_TRUE(FramesUntil([&] { return !effects->Get(timed); }, 100));
    const double real = Engine::Time::unscaledTime() - start;
    EXPECT_NEAR(real, 4.0, 0.35) << "2 s of scaled time at half speed";
    EXPECT_FALSE(object);
    Frames(100);
    EXPECT_TRUE(effects->Get(kept)) << "duration 0 stays until closed";
    effects->Close(kept);
    Engine::Time::setTimeScale(1);
}

TEST_F(EffectInstanceTest, StateAskedBeforeLoadingAppliesOnceLoaded) {
    auto e = effects->CreateEffect<BaseEffect>(2, nullptr, 0);
    ASSERT_TRUE(e);
    e->SetActive(false);
    e->SetWorldPosition({30, 40, 0});
    // This local position is asked for after the world position, yet the world position is the one
    // found once the object has loaded.
    e->SetPosition({1, 1, 0});
    ASSERT_TRUE(Loaded(e));
    // The frames let the effect start playing, which must not switch the hidden object on again.
    Frames(2);
    EXPECT_FALSE(e->gameObject->activeSelf()) << "hidden when it plays";
    EXPECT_EQ(e->gameObject->transform()->position(), Vector3(30, 40, 0));
    e->SetActive(true);
    EXPECT_TRUE(e->gameObject->activeSelf());
    // With the object present the position is applied during the call, with no frame in between.
    e->SetPosition({7, 8, 0});
    EXPECT_EQ(e->gameObject->transform()->localPosition(), Vector3(7, 8, 0));
    // Stop disposes the effect and destroys its object before it returns.
    e->Stop();
    EXPECT_TRUE(e->m_isDispose);
    EXPECT_FALSE(Engine::IsAlive(e->gameObject.get()));
}

// Whichever way an effect ends without an object, it must report completion exactly once and count
// as loaded afterwards.
TEST_F(EffectInstanceTest, EndingWithoutAnObjectReportsOnce) {
    struct Case {
        const char* what;
        int id;
        bool disposeAtOnce, packageLoading;
    };
    const Case cases[] = {{"a missing template", 6, false, false},
                          {"disposed while loading", 2, true, false},
                          {"package loading not there yet", 2, false, true}};
    for (const Case& c : cases) {
        // This is a static setting and stays in force until it is set again, so every case sets
        // its own value and the last one is undone after the loop.
        AppSetting::SetUseNewRes(c.packageLoading);
        LogCapture log;
        auto e = effects->CreateEffect<BaseEffect>(c.id, nullptr, 0);
        ASSERT_TRUE(e) << c.what;
        int completions = 0;
        // Attached after CreateEffect has returned, so a count of 1 also shows that the ending
        // comes later than the creating call. Capturing e by reference keeps the effect from
        // holding a shared pointer to itself.
        e->onComplete = [&](const std::shared_ptr<BaseEffect>& ended) {
            ++completions;
            EXPECT_EQ(ended, e);
        };
        if (!c.packageLoading) {
            EXPECT_FALSE(e->m_IsLoad) << c.what << ": still loading";
        }
        // The load is still running here. Its instance arrives later, finds the effect disposed
        // and must not stay in the scene.
        if (c.disposeAtOnce) e->Dispose();
        Frames(20);
        EXPECT_EQ(completions, 1) << c.what;
        EXPECT_TRUE(e->m_IsLoad) << c.what;
        EXPECT_FALSE(Engine::IsAlive(e->gameObject.get())) << c.what;
        EXPECT_EQ(Named("StarBurst(Clone)"), 0u) << c.what << ": a late instance is destroyed at once";
        if (c.packageLoading) {
            EXPECT_TRUE(log.Contains(PackageLoading::kNotInitialized));
        }
    }
    AppSetting::SetUseNewRes(false);
    // Shown: the module forgets it.
    const int uid = effects->Show(6, nullptr);
    // A missing template does not make Show fail. The effect has a UID and is live until its load
    // ends without a result.
    EXPECT_TRUE(effects->Get(uid));
    Frames(20);
    EXPECT_FALSE(effects->Get(uid));
}

TEST_F(EffectInstanceTest, UidsAreConsecutiveAndUniqueAcrossThreads) {
    const int a = effects->Show(2, nullptr);
    const int b = effects->Show(2, nullptr);
    EXPECT_EQ(b, a + 1);
    // Each thread appends to a vector of its own, and the two are merged after both joins, so
    // TakeUID is the one thing the threads share.
    std::vector<int> first, second;
    std::thread t1([&] {
        for (int i = 0; i < 2000; ++i) first.push_back(BaseEffect::TakeUID());
    });
    std::thread t2([&] {
        for (int i = 0; i < 2000; ++i) second.push_back(BaseEffect::TakeUID());
    });
    t1.join();
    t2.join();
    std::set<int> all(first.begin(), first.end());
    all.insert(second.begin(), second.end());
    // 4000 distinct values show that no UID was handed out twice. The lowest being b + 1 and the
    // highest b + 4000 then leaves no room for a gap.
    EXPECT_EQ(all.size(), 4000u);
    EXPECT_EQ(*all.begin(), b + 1);
    EXPECT_EQ(*all.rbegin(), b + 4000);
    // The parent-only form takes none.
    BaseEffect bare(canvas->transform());
    // UID 0 is also what Show returns when nothing was made, so it stands for no UID. The next
    // TakeUID continuing at b + 4001 shows that this constructor did not use one up.
    EXPECT_EQ(bare.UID, 0);
    EXPECT_EQ(BaseEffect::TakeUID(), b + 4001);
}

TEST_F(EffectInstanceTest, AFlightReachesItsTargetAndEndsOnce) {
    const Vector3 target{4, 7, 0};
    auto fly = effects->CreateEffect<FlyEffect>(3, {}, {}, target, 0.5f, nullptr, -1, -1);
    ASSERT_TRUE(fly);
    int completions = 0;
    Vector3 endedAt;
    fly->onComplete = [&](const std::shared_ptr<BaseEffect>& e) {
        ++completions;
        // Taken inside the callback, because the effect is already disposed when the test gets
        // control back.
        endedAt = e->gameObject.raw()->transform()->position();
    };
    ASSERT_TRUE(Loaded(fly));
    Engine::Transform* t = fly->gameObject->transform();
    // Read after loading and before the flying frames, as the expected direction runs from the
    // starting point.
    const Vector3 from = t->position();
    Frames(2);  // flying
    // The object's own up axis is what points along the flight, so turning (0, 1, 0) by its
    // rotation must give the unit vector toward the target.
    const Vector3 up = t->rotation().Rotate({0, 1, 0});
    const Vector3 toward = (target - from) * (1 / (target - from).magnitude());
    EXPECT_TRUE(up == toward) << up.x << "," << up.y;
    EXPECT_EQ(completions, 0);
    Frames(6);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(endedAt == target);
    EXPECT_TRUE(fly->m_isDispose);
    // Further frames on a finished flight must not report it again.
    Frames(10);
    EXPECT_EQ(completions, 1);
}

TEST_F(EffectInstanceTest, AFlightWhoseObjectIsDestroyedEndsThen) {
    GameObject* holder = GameObject::CreateWith<Engine::RectTransform>("holder");
    holder->transform()->SetParent(canvas->transform(), false);
    const int uid = effects->Show(3, {}, {}, {100, 100, 0}, 5, holder->transform(), -1, -1);
    std::shared_ptr<BaseEffect> fly = effects->Get(uid);
    int completions = 0;
    // Show has installed the module's own completion, which makes it forget the effect. The
    // replacement has to call it, or the UID would stay live after the end. It is captured by
    // value, since the member it came from is overwritten.
    auto forget = fly->onComplete;
    fly->onComplete = [&, forget](const std::shared_ptr<BaseEffect>& e) {
        ++completions;
        forget(e);
    };
    ASSERT_TRUE(Loaded(fly));
    Frames(3);
    // The effect's object hangs under the holder and goes with it, long before the target is
    // reached. The flight has to notice this in the following frames and end by itself.
    Engine::Object::Destroy(holder);
    Frames(3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(effects->Get(uid), nullptr) << "the module forgets it";
    Frames(60);
    EXPECT_EQ(completions, 1);
}

TEST_F(EffectInstanceTest, ALineStretchesFromItsParentToItsTarget) {
    // The UI camera shows 192 px per world unit (1920 px high, orthographic size
    // 5); the canvas has 1.5 px per unit, so 4 world units are 512 units of the rect.
    GameObject* from = GameObject::Create("from");
    from->transform()->setPosition({1, -1, 0});
    // The offset is (2.4, 3.2), whose length is exactly 4, and the unit direction is (0.6, 0.8).
    // In pixels that is 4 * 192 = 768, and 768 / 1.5 = 512 units of the rect.
    const Vector3 target{1 + 4 * 0.6f, -1 + 4 * 0.8f, 0};
    const int uid = effects->Show(4, {}, {}, target, 0, from->transform(), -1, -1);
    std::shared_ptr<BaseEffect> line = effects->Get(uid);
    ASSERT_TRUE(line);
    EXPECT_STREQ(line->Kind(), "LineEffect");
    ASSERT_TRUE(Loaded(line));
    Frames(1);
    Engine::Transform* t = line->gameObject->transform();
    // The given parent serves as the starting point of the line and is not its parent in the
    // hierarchy.
    EXPECT_EQ(t->parent(), effects->GetLineEffectRoot());
    // The length goes into the y scale alone: 512 rect units give 2, which is one per 256 units.
    // The width keeps its scale of 1.
    EXPECT_NEAR(t->localScale().y, 2.0f, 1e-3);
    EXPECT_NEAR(t->localScale().x, 1.0f, 1e-6);
    EXPECT_TRUE(t->rotation().Rotate({0, 1, 0}) == Vector3(0.6f, 0.8f, 0));
    EXPECT_TRUE(t->position() == Vector3(1, -1, 0));
    EXPECT_TRUE(line->gameObject->activeSelf());
    // The conversion itself: the difference of two points in the rect.
    const Engine::Vector2 a = effects->WorldToRectLocalPoint({0, 0, 0});
    const Engine::Vector2 b = effects->WorldToRectLocalPoint({4, 0, 0});
    // Comparing two points cancels the origin of the rect, so the check depends on the scale of
    // the conversion alone.
    EXPECT_NEAR(b.x - a.x, 512, 1e-2);
    EXPECT_NEAR(b.y - a.y, 0, 1e-2);
}

}  // namespace
}  // namespace EffectTests
