// The object-template pool while package loading is on: the refusal of the
// not-yet-built generation, and the pool's rules over a package generation that
// tests install (templates made in code).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/base/GameFrameworkException.h"
#include "core/log/CLog.h"
#include "core/registry/GameFrameEntry.h"
#include "core/settings/AppSetting.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "resources/pools/NormalPool.h"
#include "resources/pools/ObjectPoolManager.h"
#include "tests/support/FrameworkTest.h"

using namespace GameFramework;
using Engine::GameObject;

namespace {

// Templates by asset name, kept outside the pool; every load is counted.
class FakePackages : public PackageLoading {
public:
    // A handle with an empty original gives null here, which is how the "Broken" template passes
    // the load step but fails at instantiation.
    struct Handle : AssetPackageHandle {
        Engine::Ref<GameObject> original;
        GameObject* InstantiateSync() override {
            return original ? GameObject::Instantiate(original.get()) : nullptr;
        }
    };
    // The completion runs before this call returns, so a callback spawn over this generation is
    // answered without a frame. SpawnNow depends on that.
    void LoadPrefab(const std::string& assetName, std::function<void(HandlePtr)> completion) override {
        ++loads;
        completion(Find(assetName));
    }
    // The name is taken by value because the coroutine suspends for a frame before it looks the
    // name up, and a reference could outlive the caller's string.
    Engine::Task<HandlePtr> LoadPrefabAsync(std::string assetName) override {
        ++loads;
        co_await Engine::NextFrame{};
        co_return Find(assetName);
    }
    void UnloadUnusedAssets() override { ++unloads; }

    // Two failures are kept apart: an unknown name gives no handle, while a name mapped to null
    // gives a handle that cannot instantiate.
    HandlePtr Find(const std::string& name) {
        auto it = templates.find(name);
        if (it == templates.end()) return nullptr;
        auto handle = std::make_shared<Handle>();
        handle->original = Engine::Ref<GameObject>(it->second);
        return handle;
    }
    std::map<std::string, GameObject*> templates;
    // Counted before the lookup in both load forms, so a load of an unknown name counts too.
    int loads = 0;
    int unloads = 0;
};

class NormalPoolPackageTest : public TestSupport::FrameworkTest {
protected:
    // The generation is not installed here. CreateWithPackages does that, so a test that creates
    // its pool directly meets package loading switched on with nothing behind it.
    void SetUp() override {
        FrameworkTest::SetUp();
        if (!CLog::IsShowLog()) CLog::SetIsShowLog(true);
        AppSetting::SetUseNewRes(true);
        root = GameObject::Create("PoolRoot");
        GameObject* coin = GameObject::Create("Coin");
        // The template is inactive, so an active object after a spawn shows that activation
        // happened on the way out and was not copied from the template.
        coin->SetActive(false);
        packages->templates["Coin"] = coin;
        packages->templates["Broken"] = nullptr;
    }
    void TearDown() override {
        // Clears the installed generation so that it cannot carry over into a test that expects
        // none.
        PackageLoading::Install(nullptr);
        FrameworkTest::TearDown();
    }
    // The pool "Coins" (expire time 60 s) over the test's package generation.
    void CreateWithPackages(int capacity, bool isCache) {
        PackageLoading::Install(packages);
        pool.CreateObjectPool("Coins", capacity, 60, root->transform(), isCache);
    }
    // Runs no frames and expects the answer inside the call. The lambda writes to locals by
    // reference, so this helper fits spawns that answer at once; the awaitable tests run the loop
    // instead.
    GameObject* SpawnNow(NormalPool& from, const std::string& name) {
        GameObject* got = nullptr;
        bool answered = false;
        from.Spawn(name, [&](GameObject* go) {
            answered = true;
            got = go;
        });
        EXPECT_TRUE(answered) << name;
        return got;
    }

    GameObject* root = nullptr;
    NormalPool pool;
    std::shared_ptr<FakePackages> packages = std::make_shared<FakePackages>();
};

// Four refusals are expected: one callback spawn from each of the two local pools, one awaitable
// spawn, and the destroy, which asks the generation to unload. Caching on or off makes no
// difference to the refusal.
TEST_F(NormalPoolPackageTest, TheUnbuiltGenerationRefusesWithItsLine) {
    pool.CreateObjectPool("Coins", 10, 60, root->transform(), true);
    Engine::LogCapture log;
    for (bool cache : {true, false}) {
        NormalPool other;
        other.CreateObjectPool(cache ? "Cached" : "Plain", 10, 60, root->transform(), cache);
        EXPECT_EQ(SpawnNow(other, "Coin"), nullptr);
    }
    // The refusal needs no load, so the task is already complete and holds null instead of
    // faulting.
    auto task = pool.Spawn(std::string("Coin"));
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), nullptr);
    pool.DestroyObjectPool();
    EXPECT_EQ(log.Count(PackageLoading::kNotInitialized), 4u);
    EXPECT_EQ(log.Lines(Engine::LogType::Error).size(), 4u);
}

TEST_F(NormalPoolPackageTest, ASpawnAfterAnUnspawnGivesTheSameObjectBackWhereItWas) {
    CreateWithPackages(10, true);
    EXPECT_EQ(pool.Pool()->Capacity(), 10);
    EXPECT_EQ(pool.Pool()->ExpireTime(), 60.0f);
    // No interval is passed in, so the release interval follows the expire time of 60.
    EXPECT_EQ(pool.Pool()->AutoReleaseInterval(), 60.0f);
    GameObject* holder = GameObject::Create("Holder");
    struct Case {
        const char* what;
        GameObject* parentWhenGivenBack;
        // The parent at give-back decides where the next spawn puts the object. With a holder it
        // returns to the holder; with no parent it ends up under the pool's root.
        GameObject* parentAfterSpawn;
    } cases[] = {{"at the scene root", nullptr, root}, {"under a holder", holder, holder}};
    for (const auto& c : cases) {
        GameObject* first = SpawnNow(pool, "Coin");
        ASSERT_TRUE(first) << c.what;
        EXPECT_TRUE(first->activeSelf());
        first->transform()->SetParent(c.parentWhenGivenBack ? c.parentWhenGivenBack->transform() : nullptr, false);
        pool.UnSpawn(first);
        EXPECT_FALSE(first->activeSelf());
        // While free, the object is parked inactive under the pool's root, whatever parent it had
        // before.
        EXPECT_EQ(first->transform()->parent(), root->transform()) << c.what;
        GameObject* again = SpawnNow(pool, "Coin");
        EXPECT_EQ(again, first) << c.what;
        EXPECT_TRUE(again->activeSelf());
        EXPECT_EQ(again->transform()->parent(), c.parentAfterSpawn->transform()) << c.what;
        pool.UnSpawn(again);
    }
    // The second instance while none is free comes from the cached handle.
    GameObject* a = SpawnNow(pool, "Coin");
    // The first of these spawns takes the free object, so this one needs a new instance. The load
    // count stays at 1: the very first spawn loaded, and later ones used the free object or the
    // cached handle.
    GameObject* b = SpawnNow(pool, "Coin");
    EXPECT_NE(a, b);
    EXPECT_EQ(packages->loads, 1);
    EXPECT_EQ(pool.CachedHandleCount(), 1u);
}

TEST_F(NormalPoolPackageTest, CapacityOneReleasesOneOfTwoObjectsGivenBack) {
    CreateWithPackages(1, false);
    GameObject* a = SpawnNow(pool, "Coin");
    GameObject* b = SpawnNow(pool, "Coin");
    EXPECT_EQ(packages->loads, 2) << "without caching every new instance loads";
    // Two objects over a capacity of 1: the release pass after each give-back drops
    // free objects until the count is within the capacity; the one in use stays.
    pool.UnSpawn(a);
    EXPECT_FALSE(Engine::IsAlive(a));
    EXPECT_TRUE(Engine::IsAlive(b));
    EXPECT_EQ(pool.Pool()->Count(), 1);
    // One object is left, which equals the capacity, so this give-back releases nothing and b can
    // serve the next spawn.
    pool.UnSpawn(b);
    EXPECT_TRUE(Engine::IsAlive(b));
    EXPECT_EQ(pool.Pool()->Count(), 1);
    EXPECT_EQ(SpawnNow(pool, "Coin"), b);
}

TEST_F(NormalPoolPackageTest, FailedLoadsAnswerNoneAndForeignObjectsAreRefused) {
    CreateWithPackages(10, true);
    Engine::LogCapture log;
    // "Missing" fails for want of a handle and "Broken" for want of an instance. Both answer null
    // and register nothing, but the second has its own log line.
    EXPECT_EQ(SpawnNow(pool, "Missing"), nullptr);
    EXPECT_EQ(SpawnNow(pool, "Broken"), nullptr);
    EXPECT_TRUE(log.Contains("template 'Broken' gave no instance"));
    EXPECT_EQ(pool.Pool()->Count(), 0);

    // A real object is registered first, so the refusal below comes from a pool that has contents.
    ASSERT_TRUE(SpawnNow(pool, "Coin"));
    GameObject* stranger = GameObject::Create("Stranger");
    try {
        pool.UnSpawn(stranger);
        ADD_FAILURE() << "a foreign object was taken";
    } catch (const GameFrameworkException& e) {
        // The message names the pool by its key: the full type name, a dot, then the pool name.
        EXPECT_STREQ(e.what(), "Can not find target in object pool 'GameFramework.ObjectPool.PooledSceneObject.Coins'.");
    }
}

TEST_F(NormalPoolPackageTest, TheAwaitableFormWrapsTheInstanceWithoutCaching) {
    CreateWithPackages(10, true);
    auto task = pool.Spawn(std::string("Coin"));
    ASSERT_TRUE(Engine::EngineLoop::RunUntil([&] { return task.IsCompleted(); }, 5));
    GameObject* go = task.Result();
    ASSERT_TRUE(go);
    EXPECT_EQ(pool.Pool()->Count(), 1);
    // Caching is on for this pool, yet the awaitable form leaves no handle behind; the callback
    // form is the one that fills the cache.
    EXPECT_EQ(pool.CachedHandleCount(), 0u);
    pool.UnSpawn(go);
    auto again = pool.Spawn(std::string("Coin"));
    ASSERT_TRUE(again.IsCompleted()) << "a free object is handed out at once";
    EXPECT_EQ(again.Result(), go);
}

// Destroying does not wait for objects to be given back: the one in use goes with the free one.
// The generation is asked once to unload unused assets.
TEST_F(NormalPoolPackageTest, DestroyingThePoolDestroysEveryInstanceAndTheRoot) {
    CreateWithPackages(10, true);
    GameObject* inUse = SpawnNow(pool, "Coin");
    GameObject* free = SpawnNow(pool, "Coin");
    pool.UnSpawn(free);
    pool.DestroyObjectPool();
    EXPECT_FALSE(Engine::IsAlive(inUse));
    EXPECT_FALSE(Engine::IsAlive(free));
    EXPECT_FALSE(Engine::IsAlive(root));
    EXPECT_EQ(packages->unloads, 1);
    EXPECT_FALSE(GameFrameEntry::GetModule<ObjectPoolManager>()->HasObjectPool<PooledSceneObject>("Coins"));
    // A new pool of the same name can be made again.
    GameObject* second = GameObject::Create("Root2");
    // The name is free again once the manager has dropped the old pool. A new root is needed
    // because the old one was destroyed with it.
    pool.CreateObjectPool("Coins", 10, 60, second->transform(), true);
    EXPECT_TRUE(SpawnNow(pool, "Coin"));
}

}  // namespace
