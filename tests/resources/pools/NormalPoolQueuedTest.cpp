// The object-template pool with template caching, over bundles packed by the
// packer, loading through queued loading and keeping each template's handle.
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "resources/pools/NormalPool.h"
#include "resources/queued/ResourcesModule.h"
#include "tests/resources/pools/NormalPoolFixture.h"

using namespace GameFramework;
using Engine::EngineLoop;
using Engine::GameObject;

namespace {

// The bundle name that belongs to the asset path "Prefabs/Coin": lower case with the bundle suffix
// added. Count takes this form, while Spawn takes the asset path.
constexpr const char* kCoinBundle = "prefabs/coin.prefab.vantor3d";

class NormalPoolQueuedTest : public NormalPoolFixture {
protected:
    // The steps are ordered: the module must report ready before the frame hook starts to tick it,
    // and the pool is created last, with caching on.
    void SetUp() override {
        NormalPoolFixture::SetUp();
        InitModule();
        resources = GameFrameEntry::GetModule<ResourcesModule>();
        bool ready = false;
        GameFrameEntry::Initialize(resources, [&ready] { ready = true; });
        ASSERT_TRUE(EngineLoop::RunUntil([&] { return ready; }, 30));
        tick = EngineLoop::AddPhaseHook(Engine::Phase::Update, [this] {
            resources->Update(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
        });
        CreatePool(true);
    }
    void TearDown() override {
        // The hook captures this fixture, so it is removed before the base teardown and cannot
        // tick a module of a finished test.
        EngineLoop::RemovePhaseHook(tick);
        NormalPoolFixture::TearDown();
    }
    std::shared_ptr<ResourcesModule> resources;
    int tick = 0;
};

TEST_F(NormalPoolQueuedTest, TheCachedHandleServesTheNextInstanceWithoutALoad) {
    GameObject* first = SpawnAndWait("Prefabs/Coin");
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(pool.CachedBundleCount(), 1u);
    // Taken after the first spawn as a baseline; a second load of the bundle would show up as a
    // change.
    const int references = Count(kCoinBundle);

    bool inCall = false;
    GameObject* second = nullptr;
    pool.Spawn("Prefabs/Coin", [&](GameObject* go) {
        inCall = true;
        second = go;
    });
    EXPECT_TRUE(inCall) << "the cached handle instantiates inside the call";
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->activeSelf());
    EXPECT_EQ(Count(kCoinBundle), references);

    // A free object is preferred to a new clone, even though the cached handle could make one.
    pool.UnSpawn(first);
    EXPECT_EQ(SpawnAndWait("Prefabs/Coin"), first);
}

// A failed load must leave neither a handle nor a pool entry.
TEST_F(NormalPoolQueuedTest, AFailedLoadCallsBackWithNoneAndCachesNothing) {
    EXPECT_EQ(SpawnAndWait("Prefabs/Nothing"), nullptr);
    EXPECT_EQ(pool.CachedBundleCount(), 0u);
    EXPECT_EQ(pool.Pool()->Count(), 0);
}

TEST_F(NormalPoolQueuedTest, DestroyingThePoolUnloadsTheCachedHandles) {
    GameObject* coin = SpawnAndWait("Prefabs/Coin");
    ASSERT_TRUE(coin);
    // The count must be above zero here, or the drop checked after the destroy would prove
    // nothing. That drop shows that the cached handle gave up its hold on the bundle.
    const int references = Count(kCoinBundle);
    ASSERT_GT(references, 0);
    pool.DestroyObjectPool();
    EXPECT_FALSE(Engine::IsAlive(coin));
    EXPECT_FALSE(Engine::IsAlive(root));
    EXPECT_EQ(pool.CachedBundleCount(), 0u);
    EXPECT_LT(Count(kCoinBundle), references);
}

}  // namespace
