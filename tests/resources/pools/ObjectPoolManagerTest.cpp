// The pool manager: the pool key, typed and type-descriptor forms, ordering by
// priority, the module's lifecycle.
#include "resources/pools/ObjectPoolManager.h"

#include "core/registry/GameFrameEntry.h"
#include "tests/resources/pools/PoolFixture.h"

namespace PoolTests {
namespace {

using GameFramework::ObjectPoolBase;
using GameFramework::ObjectPoolDefaults;
using GameFramework::ObjectPoolManager;
using GameFramework::ObjectPoolOptions;

// The name under which the type is registered. The same text opens the pool key in the error
// messages, so both uses depend on it.
constexpr const char* kType = "GameFramework.Tests.PooledThing";

class ObjectPoolManagerTest : public PoolTest {
protected:
    static const Engine::TypeInfo* Pooled() { return Engine::TypeRegistry::Find(kType); }
    static const Engine::TypeInfo* NotPooledType() { return Engine::TypeRegistry::Find<NotPooled>(); }

    // A manager of the test's own, apart from the one in the module registry, so each test starts
    // with an empty table.
    ObjectPoolManager manager;
};

// Keeps the order of the list, so a comparison checks the sorting as well as the contents.
std::vector<int> Priorities(const std::vector<std::shared_ptr<ObjectPoolBase>>& pools) {
    std::vector<int> out;
    for (const auto& p : pools) out.push_back(p->Priority());
    return out;
}

TEST_F(ObjectPoolManagerTest, TheModuleIsFoundByFullNameAndCompletesInitAtOnce) {
    auto module = GameFramework::GameFrameEntry::GetModule("GameFramework.ObjectPool.ObjectPoolManager");
    ASSERT_NE(std::dynamic_pointer_cast<ObjectPoolManager>(module), nullptr);
    EXPECT_EQ(module->Priority(), 70);
    int calls = 0;
    // The callback has run by the time the call returns, without a frame in between, and the
    // argument passed along does not get in the way.
    GameFramework::GameFrameEntry::Initialize(module, [&] { ++calls; }, {std::any(3)});
    EXPECT_TRUE(module->IsInitialized);
    EXPECT_EQ(calls, 1);
}

TEST_F(ObjectPoolManagerTest, TheEmptyNameAndTheUnnamedPoolAreOnePool) {
    // An unnamed pool's key is the type name alone, without a dot. A name adds ".name", as in the
    // ".a" case at the end of this test.
    const std::string duplicate = "Already exist object pool '" + std::string(kType) + "'.";
    struct Case {
        const char* forms;
        std::function<void()> first, second;
    };
    // Each pair creates the same key twice and mixes an empty name with no name, single with multi
    // spawn, or typed with descriptor. None of these differences makes a separate pool.
    const Case cases[] = {
        {"typed", [&] { manager.CreateSingleSpawnObjectPool<PooledThing>({.name = ""}); },
         [&] { manager.CreateMultiSpawnObjectPool<PooledThing>(); }},
        {"type descriptor", [&] { manager.CreateMultiSpawnObjectPool(Pooled(), {.name = ""}); },
         [&] { manager.CreateSingleSpawnObjectPool(Pooled()); }},
        {"typed then type descriptor", [&] { manager.CreateSingleSpawnObjectPool<PooledThing>(); },
         [&] { manager.CreateSingleSpawnObjectPool(Pooled(), {.name = ""}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.forms);
        c.first();
        EXPECT_EQ(ErrorOf(c.second), duplicate);
        EXPECT_EQ(manager.Count(), 1);
        // Removes the pool so that the next case starts with an empty table; the first create
        // would otherwise fail as a duplicate.
        EXPECT_TRUE(manager.DestroyObjectPool<PooledThing>());
    }
    manager.CreateSingleSpawnObjectPool<PooledThing>({.name = "a"});
    EXPECT_EQ(ErrorOf([&] { manager.CreateMultiSpawnObjectPool(Pooled(), {.name = "a"}); }),
              "Already exist object pool '" + std::string(kType) + ".a'.");
}

TEST_F(ObjectPoolManagerTest, CreationTakesTheGivenValuesAndDefaultsForTheRest) {
    auto plain = manager.CreateSingleSpawnObjectPool<PooledThing>();
    EXPECT_EQ(plain->Name(), "");
    EXPECT_FALSE(plain->AllowMultiSpawn());
    // The defaults are the largest int and the largest float, so by default a pool has practically
    // no capacity limit, expiry or timed release.
    EXPECT_EQ(plain->Capacity(), 2147483647);
    EXPECT_EQ(plain->ExpireTime(), 3.4028235e38f);
    EXPECT_EQ(plain->AutoReleaseInterval(), 3.4028235e38f);
    EXPECT_EQ(plain->Priority(), 0);

    // The release interval is left out and takes the expire time of 5, not the default. Capacity
    // is left out too and does get its default.
    auto some = manager.CreateMultiSpawnObjectPool(Pooled(), {.name = "n", .expireTime = 5, .priority = 3});
    EXPECT_EQ(some->ObjectType(), std::type_index(typeid(PooledThing)));
    EXPECT_TRUE(some->AllowMultiSpawn());
    EXPECT_EQ(some->Capacity(), ObjectPoolDefaults::Capacity);
    EXPECT_EQ(some->ExpireTime(), 5);
    EXPECT_EQ(some->AutoReleaseInterval(), 5);
    EXPECT_EQ(some->Priority(), 3);
    // A pool made for the type descriptor is the typed pool of that type.
    auto typed = manager.GetObjectPool<PooledThing>("n");
    ASSERT_NE(typed, nullptr);
    // An object registered through the typed pointer is counted through the base pointer, so both
    // refer to one pool and not to two with equal settings.
    typed->Register(Make("x"), false);
    EXPECT_EQ(some->Count(), 1);
    EXPECT_EQ(manager.GetObjectPool(Pooled(), "n"), some);
}

TEST_F(ObjectPoolManagerTest, TwoNamedPoolsOfOneTypeAndEveryFormOfDestroy) {
    using Destroy = std::function<bool(ObjectPoolManager&)>;
    struct Case {
        const char* form;
        std::string name;
        Destroy destroy;
    };
    // Forms without a name remove the unnamed pool, and the others remove "b". The two pointer
    // forms look the pool up first and pass it back.
    const Case cases[] = {
        {"typed", "", [](ObjectPoolManager& m) { return m.DestroyObjectPool<PooledThing>(); }},
        {"typed with name", "b", [](ObjectPoolManager& m) { return m.DestroyObjectPool<PooledThing>("b"); }},
        {"type", "", [](ObjectPoolManager& m) { return m.DestroyObjectPool(Pooled()); }},
        {"type with name", "b", [](ObjectPoolManager& m) { return m.DestroyObjectPool(Pooled(), "b"); }},
        {"typed pool", "b",
         [](ObjectPoolManager& m) {
             return m.DestroyObjectPool<PooledThing>(m.GetObjectPool<PooledThing>("b"));
         }},
        {"pool", "b", [](ObjectPoolManager& m) { return m.DestroyObjectPool(m.GetObjectPool(Pooled(), "b")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        journal.clear();
        // A second pool of the same type stays throughout, to show that a destroy matches the name
        // and not just the type.
        manager.CreateSingleSpawnObjectPool<PooledThing>({.name = "keep"});
        auto pool = manager.CreateSingleSpawnObjectPool<PooledThing>({.name = c.name});
        // Registered as already spawned, which explains the "spawn" entry in the journal.
        // Destroying the pool releases the object although it is in use.
        pool->Register(Make("in use"), true);
        EXPECT_EQ(manager.Count(), 2);
        EXPECT_TRUE(manager.HasObjectPool(Pooled(), c.name));

        EXPECT_TRUE(c.destroy(manager));
        EXPECT_EQ(journal, (std::vector<std::string>{"spawn in use", "release in use"}));  // shut down first
        EXPECT_FALSE(manager.HasObjectPool<PooledThing>(c.name));
        EXPECT_TRUE(manager.HasObjectPool<PooledThing>("keep"));
        EXPECT_EQ(manager.Count(), 1);
        EXPECT_TRUE(manager.DestroyObjectPool<PooledThing>("keep"));
    }
    // An empty pointer throws, unlike an absent name, for which destroy returns false. The typed
    // pointers choose which overload is called.
    EXPECT_EQ(ErrorOf([&] { manager.DestroyObjectPool(std::shared_ptr<ObjectPoolBase>()); }), "Object pool is invalid.");
    EXPECT_EQ(ErrorOf([&] {
                  manager.DestroyObjectPool<PooledThing>(std::shared_ptr<GameFramework::IObjectPool<PooledThing>>());
              }),
              "Object pool is invalid.");
}

TEST_F(ObjectPoolManagerTest, AbsentKeysFindNothing) {
    manager.CreateSingleSpawnObjectPool<PooledThing>({.name = "a"});
    EXPECT_FALSE(manager.HasObjectPool<PooledThing>());
    EXPECT_FALSE(manager.HasObjectPool(Pooled()));
    EXPECT_FALSE(manager.HasObjectPool(Pooled(), "b"));
    EXPECT_EQ(manager.GetObjectPool<PooledThing>(), nullptr);
    EXPECT_EQ(manager.GetObjectPool(Pooled()), nullptr);
    // Names are case sensitive: "A" does not find the pool "a".
    EXPECT_EQ(manager.GetObjectPool(Pooled(), "A"), nullptr);
    EXPECT_FALSE(manager.DestroyObjectPool<PooledThing>("b"));
    EXPECT_FALSE(manager.DestroyObjectPool(Pooled()));
    EXPECT_EQ(manager.Count(), 1);
}

TEST_F(ObjectPoolManagerTest, TypeDescriptorChecks) {
    const std::string notPooled = "Object type 'GameFramework.Tests.NotPooled' is invalid.";
    using Call = std::function<void()>;
    // An empty message means that the call must not throw; where the result matters, the call
    // itself checks it.
    struct Case {
        const char* form;
        Call withNull, withNotPooled;
        std::string nullMessage, notPooledMessage;
    };
    // The checks differ by form. Creating, destroying and getting by name refuse both null and an
    // unpoolable type. Has without a name refuses null but answers false for the unpoolable type.
    // Has with a name and get without one refuse neither and find nothing.
    const Case cases[] = {
        {"create single", [&] { manager.CreateSingleSpawnObjectPool(nullptr); },
         [&] { manager.CreateSingleSpawnObjectPool(NotPooledType()); }, "Object type is invalid.", notPooled},
        {"create multi", [&] { manager.CreateMultiSpawnObjectPool(nullptr, {.name = "n"}); },
         [&] { manager.CreateMultiSpawnObjectPool(NotPooledType(), {.name = "n"}); }, "Object type is invalid.",
         notPooled},
        {"get with name", [&] { manager.GetObjectPool(nullptr, "n"); },
         [&] { manager.GetObjectPool(NotPooledType(), "n"); }, "Object type is invalid.", notPooled},
        {"destroy", [&] { manager.DestroyObjectPool(static_cast<const Engine::TypeInfo*>(nullptr)); },
         [&] { manager.DestroyObjectPool(NotPooledType()); }, "Object type is invalid.", notPooled},
        {"destroy with name", [&] { manager.DestroyObjectPool(nullptr, "n"); },
         [&] { manager.DestroyObjectPool(NotPooledType(), "n"); }, "Object type is invalid.", notPooled},
        {"has", [&] { manager.HasObjectPool(nullptr); }, [&] { EXPECT_FALSE(manager.HasObjectPool(NotPooledType())); },
         "Object type is invalid.", ""},
        {"has with name", [&] { EXPECT_FALSE(manager.HasObjectPool(nullptr, "n")); },
         [&] { EXPECT_FALSE(manager.HasObjectPool(NotPooledType(), "n")); }, "", ""},
        {"get", [&] { EXPECT_EQ(manager.GetObjectPool(nullptr), nullptr); },
         [&] { EXPECT_EQ(manager.GetObjectPool(NotPooledType()), nullptr); }, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        EXPECT_EQ(ErrorOf(c.withNull), c.nullMessage);
        EXPECT_EQ(ErrorOf(c.withNotPooled), c.notPooledMessage);
        // A refused create must not leave an entry in the table.
        EXPECT_EQ(manager.Count(), 0);
    }

    // Known to the registry as an ObjectBase, but without a pool factory.
    EXPECT_EQ(ErrorOf([&] { manager.CreateSingleSpawnObjectPool(Engine::TypeRegistry::Find<Unfactoried>()); }),
              "Object type 'GameFramework.Tests.Unfactoried' is invalid.");
    // Being a pooled type in the registry is not enough: without a factory the descriptor form
    // cannot build the pool, and it adds nothing.
    EXPECT_EQ(manager.Count(), 0);
}

TEST_F(ObjectPoolManagerTest, ANegativeCapacityOrExpireTimeAddsNoPool) {
    struct Case {
        ObjectPoolOptions options;
        const char* message;
    };
    // Each row has one bad value and leaves the rest at their defaults, so the message shows which
    // check refused it.
    const Case cases[] = {
        {{.capacity = -1}, "Capacity is invalid."},
        {{.name = "n", .expireTime = -0.5f}, "ExpireTime is invalid."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The typed and descriptor forms must apply the same limits, and neither may keep a
        // half-made pool.
        EXPECT_EQ(ErrorOf([&] { manager.CreateSingleSpawnObjectPool<PooledThing>(c.options); }), c.message);
        EXPECT_EQ(ErrorOf([&] { manager.CreateMultiSpawnObjectPool(Pooled(), c.options); }), c.message);
        EXPECT_EQ(manager.Count(), 0);
    }
}

TEST_F(ObjectPoolManagerTest, OrderedByPriorityForReleases) {
    // Created out of order, so that creation order (5, -1, 3) and priority order (-1, 3, 5) can be
    // told apart.
    for (int priority : {5, -1, 3}) {
        auto pool = manager.CreateSingleSpawnObjectPool<PooledThing>(
            {.name = std::to_string(priority), .expireTime = 10, .priority = priority});
        pool->Register(Make("in " + std::to_string(priority)), false);
    }
    // Sorting is ascending, so the lowest number comes first. It has to be asked for; without the
    // flag the pools come in creation order.
    EXPECT_EQ(Priorities(manager.GetAllObjectPools(true)), (std::vector<int>{-1, 3, 5}));
    EXPECT_EQ(Priorities(manager.GetAllObjectPools(false)), (std::vector<int>{5, -1, 3}));
    EXPECT_EQ(Priorities(manager.GetAllObjectPools()), (std::vector<int>{5, -1, 3}));

    journal.clear();
    SetNow(10);  // every object has expired
    manager.Release();
    // A release goes through the pools in ascending priority, not in the order they were created.
    EXPECT_EQ(journal, (std::vector<std::string>{"release in -1", "release in 3", "release in 5"}));

    // The release above emptied the pools, so each gets a new object named after its pool. The
    // cast holds because every pool in this manager was created for PooledThing.
    for (const auto& pool : manager.GetAllObjectPools()) {
        std::static_pointer_cast<GameFramework::ObjectPool<PooledThing>>(pool)->Register(Make(pool->Name()), false);
    }
    journal.clear();
    // The clock has not moved since these objects were registered, so they have not expired. This
    // call releases free objects regardless of age, again lowest priority first.
    manager.ReleaseAllUnused();
    EXPECT_EQ(journal, (std::vector<std::string>{"release -1", "release 3", "release 5"}));
}

TEST_F(ObjectPoolManagerTest, UpdateTicksEveryPoolAndShutdownEmptiesTheTable) {
    // With no pool every operation does nothing.
    manager.Update(1, 1);
    manager.Release();
    manager.ReleaseAllUnused();
    manager.Shutdown();
    EXPECT_EQ(manager.Count(), 0);

    manager.Init({});
    // The interval is also 2, taken from the expire time, so two updates of 1 second are needed
    // before a timed release.
    auto pool = manager.CreateSingleSpawnObjectPool<PooledThing>({.expireTime = 2});
    pool->Register(Make("a"), false);
    pool->Register(Make("b"), true);
    // The clock passes the expire time of 2, so "a" could be released at once. What holds it back
    // below is the interval and not its age.
    SetNow(3);
    manager.Update(0, 1);
    // Only 1 of the 2 seconds has built up, so both objects are still there.
    EXPECT_EQ(pool->Count(), 2);
    manager.Update(0, 1);  // the real elapsed time reaches the pool's interval
    // The total reaches 2 and "a" goes; "b" is in use and stays. The first argument is 0 in both
    // updates, so the second one drives the interval.
    EXPECT_EQ(pool->Count(), 1);

    // Shutdown does not spare objects in use: "b" survived the timed release but is released here.
    manager.Shutdown();
    EXPECT_EQ(journal.back(), "release b");
    EXPECT_EQ(manager.Count(), 0);
    EXPECT_FALSE(manager.IsInitialized);
    // A manager that was shut down can be initialised again, and it starts with no pools.
    manager.Init({});
    EXPECT_TRUE(manager.IsInitialized);
    EXPECT_EQ(manager.Count(), 0);
}

}  // namespace
}  // namespace PoolTests
