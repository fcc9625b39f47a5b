// The object-template pool over bundles packed by the packer, loading through
// task loading (no template caching).
#include "resources/pools/NormalPool.h"

#include <gtest/gtest.h>

#include <string>

#include "resources/pools/ObjectPoolManager.h"
#include "tests/resources/pools/NormalPoolFixture.h"

using namespace GameFramework;
using Engine::EngineLoop;
using Engine::GameObject;

namespace {

// Caching is off here, so a spawn that finds no free object goes through task loading again.
class NormalPoolTest : public NormalPoolFixture {
protected:
    void SetUp() override {
        NormalPoolFixture::SetUp();
        InitModule();
        CreatePool(false);
    }
};

TEST_F(NormalPoolTest, TheTaskPathSpawnsAndGivesTheSameObjectBack) {
    GameObject* coin = SpawnAndWait("Prefabs/Coin");
    ASSERT_TRUE(coin);
    // The suffix shows that the pool hands out a clone and not the loaded template. The last test
    // searches the scene for this same name.
    EXPECT_EQ(coin->name(), "Coin(Clone)");
    EXPECT_TRUE(coin->activeSelf());
    EXPECT_EQ(pool.Pool()->Count(), 1);
    pool.UnSpawn(coin);
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_EQ(coin->transform()->parent(), root->transform());

    bool answeredInCall = false;
    pool.Spawn("Prefabs/Coin", [&](GameObject* go) {
        answeredInCall = true;
        EXPECT_EQ(go, coin);
    });
    EXPECT_TRUE(answeredInCall) << "a free object is handed out inside the call";
    EXPECT_TRUE(coin->activeSelf());
    EXPECT_EQ(coin->transform()->parent(), root->transform());

    // A second instance while the first is in use loads from the module's cached template.
    GameObject* second = SpawnAndWait("Prefabs/Coin");
    ASSERT_TRUE(second);
    EXPECT_NE(second, coin);
    // Two instances exist, but the bundle is still counted once.
    EXPECT_EQ(Count("prefabs/coin.prefab.vantor3d"), 1);
}

TEST_F(NormalPoolTest, AFailedLoadCallsBackWithNone) {
    Engine::LogCapture log;
    bool answered = false;
    pool.Spawn("Prefabs/Nothing", [&](GameObject* go) {
        answered = true;
        EXPECT_FALSE(go);
    });
    ASSERT_TRUE(EngineLoop::RunUntil([&] { return answered; }, 30));
    // The log gives the bundle path in lower case, while the asset name keeps its case and loses
    // its folder.
    EXPECT_TRUE(log.Contains("加载资源失败:prefabs/nothing.prefab.vantor3d  AssName:Nothing"));
    EXPECT_EQ(pool.Pool()->Count(), 0);
}

// The two forms report failure differently: the callback form answers null, while the awaited task
// faults. A caller of this form must therefore be ready for a fault.
TEST_F(NormalPoolTest, TheAwaitableFormYieldsAnInstanceOrFailsWithTheLoad) {
    auto task = pool.Spawn(std::string("Prefabs/Coin"));
    ASSERT_TRUE(Await(task));
    GameObject* coin = task.Result();
    ASSERT_TRUE(coin);
    EXPECT_EQ(pool.Pool()->Count(), 1);
    pool.UnSpawn(coin);
    auto again = pool.Spawn(std::string("Prefabs/Coin"));
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_EQ(again.Result(), coin);

    auto missing = pool.Spawn(std::string("Prefabs/Nothing"));
    ASSERT_TRUE(Await(missing));
    EXPECT_TRUE(missing.IsFaulted());
    // The one object counted is the coin from before; the failed load added nothing.
    EXPECT_EQ(pool.Pool()->Count(), 1);
}

TEST_F(NormalPoolTest, DestroyingThePoolDestroysItsInstancesAndTheRoot) {
    GameObject* inUse = SpawnAndWait("Prefabs/Coin");
    // The first coin is still in use, so this is a second instance. That gives the destroy one
    // object in use and one free.
    GameObject* free = SpawnAndWait("Prefabs/Coin");
    ASSERT_TRUE(inUse && free);
    pool.UnSpawn(free);
    pool.DestroyObjectPool();
    EXPECT_FALSE(Engine::IsAlive(inUse));
    EXPECT_FALSE(Engine::IsAlive(free));
    EXPECT_FALSE(Engine::IsAlive(root));
    EXPECT_FALSE(GameFrameEntry::GetModule<ObjectPoolManager>()->HasObjectPool<PooledSceneObject>("Coins"));
}

}  // namespace

namespace {
// The pool is destroyed while its load is still pending. The callback must still come, with null,
// so that a waiting caller is not left hanging, and no clone may stay in the scene.
TEST_F(NormalPoolTest, ALoadEndingAfterThePoolIsDestroyedLeavesNoInstance) {
    bool answered = false;
    pool.Spawn("Prefabs/Coin", [&](GameObject* go) {
        answered = true;
        EXPECT_FALSE(go);
    });
    pool.DestroyObjectPool();
    ASSERT_TRUE(EngineLoop::RunUntil([&] { return answered; }, 30));
    // One more frame runs after the answer, so the scene is searched once the callback's own frame
    // is over.
    EngineLoop::Step();
    EXPECT_FALSE(GameObject::Find("Coin(Clone)"));
}
}  // namespace
