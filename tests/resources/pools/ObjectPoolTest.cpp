// The object pool: spawning, giving back, locks and priorities, the release rules
// (capacity, expiry, priority, last use), the automatic release and shutdown.
#include "resources/pools/ObjectPool.h"

#include <functional>

#include "tests/resources/pools/PoolFixture.h"

namespace PoolTests {
namespace {

using GameFramework::ObjectPool;
using GameFramework::ObjectPoolDefaults;
using GameFramework::PoolClock;
using GameFramework::PoolDateTime;
using Pool = ObjectPool<PooledThing>;
using Objects = std::vector<std::shared_ptr<PooledThing>>;

// Registered type name, a dot and the pool name "p" that MakePool passes. The expected messages
// are built from it, so another pool name would need another key.
constexpr const char* kKey = "GameFramework.Tests.PooledThing.p";

// Without arguments the pool has no practical capacity limit and nothing in it expires, so a test
// that wants releases has to ask for them. The expire time also becomes the automatic release
// interval.
std::unique_ptr<Pool> MakePool(bool multi = false, int capacity = ObjectPoolDefaults::Capacity,
                               float expireTime = ObjectPoolDefaults::ExpireTime) {
    return std::make_unique<Pool>("p", multi, capacity, expireTime, 0);
}

std::vector<std::string> Names(const std::vector<GameFramework::ObjectInfo>& infos) {
    std::vector<std::string> names;
    for (const auto& info : infos) names.push_back(info.Name());
    return names;
}

class ObjectPoolTest : public PoolTest {};

TEST_F(ObjectPoolTest, ObjectNeedsATargetAndCachesItsHashCode) {
    // The check is made while the object is being constructed, so an object without a target
    // cannot exist and the pool has no need to look for one.
    EXPECT_EQ(ErrorOf([] { PooledThing("n", std::shared_ptr<Thing>()); }), "Target 'n' is invalid.");

    SetNow(5);
    auto object = Make("a");
    EXPECT_EQ(object->LastUseTime(), PoolClock::Now());
    EXPECT_FALSE(object->Locked());
    const int hash = object->HashCode();
    EXPECT_NE(hash, 0);
    object->SetHashCode(77);
    EXPECT_EQ(object->HashCode(), 77);
    // Setting 0 drops the code set by hand, and the next call gets the target's own code back.
    object->SetHashCode(0);
    EXPECT_EQ(object->HashCode(), hash);  // asked of the target again

    // A target whose code is 0 is accepted. Such an object cannot be given back by object or by
    // hash code, as the failure table further down shows, but only by its target.
    PooledThing zero("z", std::make_shared<ZeroHashThing>());
    EXPECT_EQ(zero.HashCode(), 0);
}

TEST_F(ObjectPoolTest, SingleSpawnHandsEachFreeObjectOutOnceInRegistrationOrder) {
    auto pool = MakePool();
    auto first = Make("a");
    auto second = Make("a");
    pool->Register(first, false);
    pool->Register(second, false);
    pool->Register(Make(""), false);
    // Registering an object as not spawned makes no callback. Only objects registered as spawned,
    // or handed out later, write to the journal.
    EXPECT_TRUE(journal.empty());

    SetNow(3);
    EXPECT_TRUE(pool->CanSpawn("a"));
    EXPECT_EQ(pool->Spawn("a"), first);
    EXPECT_EQ(first->LastUseTime(), PoolClock::Now());
    EXPECT_EQ(pool->Spawn("a"), second);
    // Running out of free objects is no error: Spawn answers null and leaves the journal and the
    // entries as they were.
    EXPECT_EQ(pool->Spawn("a"), nullptr);
    EXPECT_FALSE(pool->CanSpawn("a"));
    EXPECT_FALSE(pool->CanSpawn("A"));  // names are case-sensitive
    EXPECT_TRUE(pool->CanSpawn());      // the unnamed object
    EXPECT_NE(pool->Spawn(), nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"spawn a", "spawn a", "spawn "}));
    EXPECT_EQ(pool->Count(), 3);
    // All three objects are in use by now, so none may be released although the pool still counts
    // them.
    EXPECT_EQ(pool->CanReleaseCount(), 0);
}

TEST_F(ObjectPoolTest, MultiSpawnHandsTheFirstObjectOutAgainWhileInUse) {
    auto pool = MakePool(true);
    auto object = Make("a");
    // Registering as spawned counts as the first use and makes the callback, so the next Spawn
    // raises the count to 2 and one give-back leaves it at 1, still in use.
    pool->Register(object, true);
    pool->Register(Make("a"), false);
    EXPECT_EQ(journal, (std::vector<std::string>{"spawn a"}));

    EXPECT_EQ(pool->Spawn("a"), object);
    EXPECT_EQ(pool->GetAllObjectInfos()[0].SpawnCount(), 2);
    pool->Unspawn(object);
    const auto info = pool->GetAllObjectInfos()[0];
    EXPECT_EQ(info.SpawnCount(), 1);
    EXPECT_TRUE(info.IsInUse());
    EXPECT_TRUE(pool->AllowMultiSpawn());
}

TEST_F(ObjectPoolTest, RegisterReleasesBeyondCapacityByPriorityThenLastUse) {
    struct Case {
        const char* rule;
        std::vector<int> priorities;
        std::vector<double> registeredAt;  // seconds
        std::string released;
    };
    // With capacity 2, the third registration leaves one object too many. In the first row o1 goes
    // for its priority of 1; in the second the priorities tie and o1, stamped at 1 second, is the
    // oldest. In the third, o1 and o2 share the lowest priority and o2 is older (1 against 2),
    // while o0 stays despite being idle longest.
    const Case cases[] = {
        {"lowest priority first", {5, 1, 3}, {0, 0, 0}, "o1"},
        {"equal priorities: longest idle first", {0, 0, 0}, {2, 1, 3}, "o1"},
        {"priority before idle time", {2, 1, 1}, {0, 2, 1}, "o2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        journal.clear();
        auto pool = MakePool(false, 2);
        for (size_t i = 0; i < c.priorities.size(); ++i) {
            // The time is set before each registration because Make stamps the new object with the
            // current time as its last use. The second and third rows turn the clock back on
            // purpose.
            SetNow(c.registeredAt[i]);
            pool->Register(Make("o" + std::to_string(i), c.priorities[i]), false);
        }
        EXPECT_EQ(journal, (std::vector<std::string>{"release " + c.released}));
        EXPECT_EQ(pool->Count(), 2);
    }
}

TEST_F(ObjectPoolTest, DefaultFilterTakesExpiredObjectsFirstThenSelectsByPriority) {
    auto a = Make("a", 3), b = Make("b", 1), c = Make("c", 2), d = Make("d", 1);
    // Exact ties keep the order the selection's swaps leave: b before d.
    Objects candidates{a, b, c, d};
    // The lowest cutoff makes nothing count as expired, so the choice rests on priority alone: b
    // and d with 1 go before c with 2 and a with 3.
    EXPECT_EQ(Pool::DefaultFilter(candidates, 2, PoolClock::MinValue()), (Objects{b, d}));

    // Every expired object goes, however small the count; the count then drops.
    SetNow(20);
    auto fresh = Make("fresh", 0);
    candidates = {a, fresh, b};
    // The cutoff is second 10. The object made at second 20 is newer than that, while a and b were
    // made before the clock moved and count as expired.
    const PoolDateTime cutoff = PoolClock::Now() - std::chrono::seconds(10);
    // Asked for 1, the filter still returns both expired objects, which uses up the count, so the
    // fresh one stays. It is also the only one left in the caller's list, since the filter takes
    // the expired ones out.
    EXPECT_EQ(Pool::DefaultFilter(candidates, 1, cutoff), (Objects{a, b}));
    EXPECT_EQ(candidates, (Objects{fresh}));
    candidates = {a, fresh, b};
    // Two of the three wanted objects are covered by expiry, which leaves 3 - 2 = 1 to choose by
    // priority, and the fresh one follows.
    EXPECT_EQ(Pool::DefaultFilter(candidates, 3, cutoff), (Objects{a, b, fresh}));
    candidates = {a, b};
    EXPECT_TRUE(Pool::DefaultFilter(candidates, 0, PoolClock::MinValue()).empty());
}

TEST_F(ObjectPoolTest, ExpiredFreeObjectsAreReleasedBelowCapacity) {
    struct Case {
        double idleSeconds;
        bool released;
    };
    // The object is stamped at 0 and expires after 10 seconds. Release at 11 gives a cutoff of 1
    // and at 10 a cutoff of 0, and a last use equal to the cutoff counts as expired. At 9.5 the
    // cutoff is -0.5, so the object stays.
    const Case cases[] = {{11, true}, {10, true}, {9.5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idleSeconds);
        journal.clear();
        SetNow(0);
        auto pool = MakePool(false, ObjectPoolDefaults::Capacity, 10);
        pool->Register(Make("old"), false);
        SetNow(c.idleSeconds);
        pool->Release();
        EXPECT_EQ(pool->Count(), c.released ? 0 : 1);
    }
}

TEST_F(ObjectPoolTest, ReleaseCountsObjectsInUseAndLockedAgainstCapacity) {
    auto pool = MakePool(false, 2);
    pool->Register(Make("used"), true);
    auto locked = Make("locked");
    // The lock is set on the object before it is registered, and the pool respects it without
    // being told.
    locked->SetLocked(true);
    pool->Register(locked, false);
    pool->Register(Make("free1"), false);  // Count 3 > 2: one free goes
    EXPECT_EQ(journal.back(), "release free1");
    // The same happens again: the two objects that cannot go fill the capacity, so each new free
    // object is the only candidate and is released by its own registration.
    pool->Register(Make("free2"), false);
    EXPECT_EQ(journal.back(), "release free2");
    EXPECT_EQ(Names(pool->GetAllObjectInfos()), (std::vector<std::string>{"used", "locked"}));
}

TEST_F(ObjectPoolTest, LockedObjectsAreNoCandidatesUntilUnlocked) {
    auto pool = MakePool();
    auto object = Make("a");
    pool->Register(object, false);
    pool->SetLocked(object->Target().get(), true);
    EXPECT_EQ(pool->CanReleaseCount(), 0);
    pool->ReleaseAllUnused();
    // Asking for one release does not force one. The count is an upper wish, and with no candidate
    // the call ends without effect.
    pool->Release(1);
    EXPECT_EQ(pool->Count(), 1);

    pool->SetLocked(object->Target().get(), false);
    EXPECT_EQ(pool->CanReleaseCount(), 1);
    // The form that takes the object does the same as the form that takes the target, down to the
    // log line, so the expected list holds each pair twice.
    pool->SetLocked(object, true);
    pool->SetLocked(object, false);
    pool->Release(1);
    EXPECT_EQ(pool->Count(), 0);
    EXPECT_EQ(PoolLines(), (std::vector<std::string>{
                               "Object pool 'GameFramework.Tests.PooledThing.p' set locked 'a' to 'True.",
                               "Object pool 'GameFramework.Tests.PooledThing.p' set locked 'a' to 'False.",
                               "Object pool 'GameFramework.Tests.PooledThing.p' set locked 'a' to 'True.",
                               "Object pool 'GameFramework.Tests.PooledThing.p' set locked 'a' to 'False.",
                               "Object pool 'GameFramework.Tests.PooledThing.p' release 'a'.",
                           }));
}

TEST_F(ObjectPoolTest, SetPriorityChangesTheReleaseOrder) {
    auto pool = MakePool();
    auto a = Make("a", 1), b = Make("b", 2);
    pool->Register(a, false);
    pool->Register(b, false);
    pool->SetPriority(a->Target().get(), 5);
    // Before these calls a, with 1, would have gone before b, with 2. Now a has 5 and b has -3,
    // and as negative priorities are allowed and the lowest goes first, b is released.
    pool->SetPriority(b, -3);
    // The pool writes the priority into the object itself, so every holder of the object sees the
    // new value.
    EXPECT_EQ(a->Priority(), 5);
    pool->Release(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"release b"}));
    EXPECT_EQ(PoolLines(), (std::vector<std::string>{
                               "Object pool 'GameFramework.Tests.PooledThing.p' set priority 'a' to '5.",
                               "Object pool 'GameFramework.Tests.PooledThing.p' set priority 'b' to '-3.",
                               "Object pool 'GameFramework.Tests.PooledThing.p' release 'b'.",
                           }));
}

TEST_F(ObjectPoolTest, UnspawnByTargetObjectAndHashCode) {
    auto pool = MakePool(false, 1);
    auto a = Make("a"), b = Make("b");
    pool->Register(a, true);
    // This leaves 2 entries in a pool of capacity 1, but both are in use, so nothing can be
    // released yet.
    pool->Register(b, true);
    SetNow(7);
    pool->Unspawn(a->Target().get());  // Count 2 over capacity 1: the free object goes
    // The give-back stamps the last use before the release pass runs, so even an object released
    // by the same call carries the new time.
    EXPECT_EQ(a->LastUseTime(), PoolClock::Now());
    // With a gone the count is back at the capacity of 1, so b stays in the pool and can be
    // spawned again by name.
    pool->Unspawn(b);
    EXPECT_EQ(journal, (std::vector<std::string>{"spawn a", "spawn b", "unspawn a", "release a", "unspawn b"}));
    pool->Spawn("b");
    pool->Unspawn(b->HashCode());
    EXPECT_FALSE(pool->GetAllObjectInfos()[0].IsInUse());
}

TEST_F(ObjectPoolTest, UnspawnAndLookupFailures) {
    auto pool = MakePool();
    const auto foreign = std::make_shared<Thing>();
    // The forms differ on an empty pool: a foreign target is ignored, while an unknown hash code
    // throws. Both checks need the pool to be empty, so they come before the first registration.
    EXPECT_EQ(ErrorOf([&] { pool->Unspawn(foreign.get()); }), "");  // empty pool: ignored
    EXPECT_EQ(ErrorOf([&] { pool->Unspawn(12345); }), "Can not find target in object pool '" + std::string(kKey) + "'.");

    auto zero = std::make_shared<PooledThing>("z", std::make_shared<ZeroHashThing>());
    // Registered as spawned so that an unwanted give-back in one of the cases below would show. It
    // also makes the pool non-empty, and from then on a foreign target is reported.
    pool->Register(zero, true);
    const std::string notFound = "Can not find target in object pool '" + std::string(kKey) + "'.";
    struct Case {
        const char* call;
        std::function<void()> run;
        std::string message;
    };
    // All rows use the same pool and must leave it unchanged, so their order does not matter. Null
    // and zero are rejected before any lookup, which is why they have messages of their own and do
    // not report a missing target.
    const Case cases[] = {
        {"null target", [&] { pool->Unspawn(static_cast<const void*>(nullptr)); }, "Target is invalid."},
        {"zero hash code", [&] { pool->Unspawn(0); }, "Target is invalid."},
        {"object whose target hashes to 0", [&] { pool->Unspawn(zero); }, "Target is invalid."},
        {"null object", [&] { pool->Unspawn(std::shared_ptr<PooledThing>()); }, "Object is invalid."},
        {"foreign target", [&] { pool->Unspawn(foreign.get()); }, notFound},
        {"foreign object", [&] { pool->Unspawn(Make("x")); }, notFound},
        {"lock of a foreign target", [&] { pool->SetLocked(foreign.get(), true); }, notFound},
        {"lock of a null target", [&] { pool->SetLocked(static_cast<const void*>(nullptr), true); },
         "Target is invalid."},
        {"lock of a null object", [&] { pool->SetLocked(std::shared_ptr<PooledThing>(), true); },
         "Object is invalid."},
        {"priority of a foreign object", [&] { pool->SetPriority(Make("x"), 1); }, notFound},
        {"priority of a null target", [&] { pool->SetPriority(static_cast<const void*>(nullptr), 1); },
         "Target is invalid."},
        {"priority of a null object", [&] { pool->SetPriority(std::shared_ptr<PooledThing>(), 1); },
         "Object is invalid."},
        {"register of a null object", [&] { pool->Register(nullptr, false); }, "Object is invalid."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(ErrorOf(c.run), c.message);
    }
    EXPECT_TRUE(pool->GetAllObjectInfos()[0].IsInUse());
    // The target form compares addresses and asks for no hash code, so it reaches an object whose
    // code is 0.
    pool->Unspawn(zero->Target().get());  // the target form works
    EXPECT_FALSE(pool->GetAllObjectInfos()[0].IsInUse());
}

TEST_F(ObjectPoolTest, AnObjectNotInUseIsNotGivenBackAgain) {
    auto pool = MakePool(false, ObjectPoolDefaults::Capacity, 10);
    auto a = Make("a");
    pool->Register(a, true);
    pool->Unspawn(a);
    SetNow(11);
    pool->Register(Make("b"), true);  // releases a (expired)
    journal.clear();
    auto c = Make("c");
    pool->Register(c, false);
    // An expired free object makes a release pass visible: with a cutoff of 20, c, stamped at 11,
    // would be gone after one. That the count stays at 2 shows that the rejected give-backs stop
    // at the warning.
    SetNow(30);  // c has expired, but no release pass runs below
    ClearLines();

    pool->Unspawn(c);
    pool->Unspawn(c->Target().get());
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(pool->Count(), 2);
    // Index 1 is c, because a was released when b was registered and b now comes first. The count
    // must stay at 0 and not drop below it.
    EXPECT_EQ(pool->GetAllObjectInfos()[1].SpawnCount(), 0);
    const std::string warning = "Object pool '" + std::string(kKey) + "' can not unspawn 'c' which is not in use.";
    // Each rejected call writes its own warning; the second one is not held back as a repeat. The
    // object form and the target form use the same text.
    EXPECT_EQ(Warnings(), (std::vector<std::string>{warning, warning}));
}

TEST_F(ObjectPoolTest, CapacityAndExpireTimeSetters) {
    struct Case {
        const char* setting;
        std::function<void(Pool&, double)> set;
        std::function<double(const Pool&)> get;
        const char* message;
    };
    // Both settings follow the same rules, so one sequence tests them both. Values pass through
    // the table as double, which holds the numbers used here exactly.
    const Case cases[] = {
        {"Capacity", [](Pool& p, double v) { p.SetCapacity(static_cast<int>(v)); },
         [](const Pool& p) { return static_cast<double>(p.Capacity()); }, "Capacity is invalid."},
        {"ExpireTime", [](Pool& p, double v) { p.SetExpireTime(static_cast<float>(v)); },
         [](const Pool& p) { return static_cast<double>(p.ExpireTime()); }, "ExpireTime is invalid."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        journal.clear();
        SetNow(0);
        auto pool = MakePool(false, 3, 100);
        pool->Register(Make("a"), false);
        pool->Register(Make("b"), false);
        SetNow(1);
        const float interval = pool->AutoReleaseInterval();

        c.set(*pool, c.get(*pool));  // equal value: no release pass
        EXPECT_TRUE(journal.empty());
        EXPECT_EQ(ErrorOf([&] { c.set(*pool, -1); }), c.message);
        EXPECT_EQ(pool->Count(), 2);
        // For the capacity, 2 entries over a limit of 0 ask for two releases. For the expire time,
        // the cutoff becomes the present second 1, and both objects, stamped at 0, are older.
        c.set(*pool, 0);  // new value: a release pass (capacity 0, or every free object expired)
        EXPECT_EQ(c.get(*pool), 0);
        EXPECT_EQ(pool->Count(), 0);
        // The interval was taken from the expire time when the pool was built and stays at 100,
        // even in the row that sets the expire time to 0.
        EXPECT_EQ(pool->AutoReleaseInterval(), interval);
    }
}

TEST_F(ObjectPoolTest, ConstructionChecksAndDefaults) {
    EXPECT_EQ(ErrorOf([] { Pool("p", false, -1, 1, 0); }), "Capacity is invalid.");
    EXPECT_EQ(ErrorOf([] { Pool("p", false, 1, -1, 0); }), "ExpireTime is invalid.");
    // The constructor takes no interval of its own: 6.5 serves as expire time and as interval
    // until SetAutoReleaseInterval changes the latter. The pool's priority may be negative.
    Pool pool("p", true, 4, 6.5f, -2);
    EXPECT_EQ(pool.Name(), "p");
    EXPECT_EQ(pool.ObjectType(), std::type_index(typeid(PooledThing)));
    EXPECT_EQ(pool.Capacity(), 4);
    EXPECT_EQ(pool.ExpireTime(), 6.5f);
    EXPECT_EQ(pool.AutoReleaseInterval(), 6.5f);
    EXPECT_EQ(pool.Priority(), -2);
    pool.SetAutoReleaseInterval(2);
    pool.SetPriority(9);
    EXPECT_EQ(pool.AutoReleaseInterval(), 2);
    EXPECT_EQ(pool.Priority(), 9);
}

TEST_F(ObjectPoolTest, FiltersAndReleaseCoreFailures) {
    auto pool = MakePool(false, 1, 10);
    auto a = Make("a"), b = Make("b"), c = Make("c");
    pool->Register(a, false);
    // The capacity has to grow before b is registered. With a capacity of 1, the pass after b's
    // registration would count 2 entries and release a, the only free one.
    pool->SetCapacity(5);
    pool->Register(b, true);
    pool->Register(c, false);
    SetNow(4);

    Objects seen;
    int seenCount = -1;
    PoolDateTime seenCutoff;
    // A filter that notes what it is given and chooses nothing. It copies the candidates because
    // the list belongs to the release pass and is gone afterwards.
    auto recordNone = [&](Objects& candidates, int count, PoolDateTime cutoff) {
        seen = candidates;
        seenCount = count;
        seenCutoff = cutoff;
        return Objects{};
    };
    pool->Release(recordNone);  // Count 3 - capacity 5: asks for none
    // b is in use and is not offered to the filter. The candidates keep their registration order.
    EXPECT_EQ(seen, (Objects{a, c}));
    EXPECT_EQ(seenCount, 0);
    EXPECT_EQ(seenCutoff, PoolClock::Now() - std::chrono::seconds(10));
    pool->Release(2, recordNone);
    // A count given by the caller reaches the filter as it is, though the pool is below capacity.
    // What the filter returns decides in the end, so an empty answer releases nothing.
    EXPECT_EQ(seenCount, 2);
    EXPECT_EQ(pool->Count(), 3);

    struct Case {
        const char* filter;
        Objects chosen;
        std::string message;
    };
    // The filter's answer is worked through one object at a time, so a failure keeps what came
    // before it. The null row must run first: it releases nothing, and a is still there for the
    // second row.
    const Case cases[] = {
        {"null object", {nullptr}, "Can not release null object."},
        {"foreign object after a pooled one", {a, Make("x")}, "Can not release object which is not found."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.filter);
        EXPECT_EQ(ErrorOf([&] { pool->Release([&](Objects&, int, PoolDateTime) { return k.chosen; }); }), k.message);
    }
    EXPECT_EQ(journal.back(), "release a");  // released before the failure, and stays so
    // b and c are left. A rejected answer does not bring a back, and it does not touch the entries
    // that were not named.
    EXPECT_EQ(pool->Count(), 2);
    EXPECT_EQ(ErrorOf([&] { pool->Release(GameFramework::ReleaseObjectFilterCallback<PooledThing>()); }),
              "Release object filter callback is invalid.");
    // An empty filter is refused by both forms, also when a count is given with it.
    EXPECT_EQ(ErrorOf([&] { pool->Release(1, nullptr); }), "Release object filter callback is invalid.");
}

TEST_F(ObjectPoolTest, AutomaticReleaseRunsAtTheIntervalOnRealTime) {
    auto pool = MakePool(false, ObjectPoolDefaults::Capacity, 10);
    pool->Register(Make("a"), false);
    SetNow(11);
    ClearLines();
    // Only the second argument counts towards the interval of 10. The three updates bring the
    // timer to 4, 8 and 12, and the pass runs at the third, although the object had expired before
    // the first.
    pool->Update(100, 4);  // the scaled time plays no part
    pool->Update(0, 4);
    EXPECT_EQ(pool->Count(), 1);
    pool->Update(0, 4);
    EXPECT_EQ(pool->Count(), 0);
    const std::vector<std::string> run{"Object pool '" + std::string(kKey) + "' auto release start.",
                                       "Object pool '" + std::string(kKey) + "' release 'a'.",
                                       "Object pool '" + std::string(kKey) + "' auto release complete."};
    EXPECT_EQ(PoolLines(), run);
    // The 2 seconds beyond the interval are not carried over: with them, these 9 would make 11 and
    // start a pass.
    pool->Update(0, 9);  // the timer started again at 0
    EXPECT_EQ(PoolLines().size(), 3u);

    // Any release through the core starts the timer again, also one that releases nothing.
    pool->Release([](Objects&, int, PoolDateTime) { return Objects{}; });
    pool->Update(0, 9);
    EXPECT_EQ(PoolLines().size(), 3u);
    // 9 and 1 make exactly 10, and reaching the interval is enough. The pool is empty by now, so
    // the pass adds only its start and complete lines, taking the total from 3 to 5.
    pool->Update(0, 1);
    EXPECT_EQ(PoolLines().size(), 5u);

    // The default expire time stands for never: no automatic release at all.
    auto never = MakePool();
    ClearLines();
    // A single step close to the largest value a float can hold still does not reach the default
    // interval.
    never->Update(0, 3.0e38f);
    EXPECT_TRUE(PoolLines().empty());
}

TEST_F(ObjectPoolTest, ExpireTimeZeroReleasesEveryFreeObjectAtEveryPass) {
    auto pool = MakePool(false, ObjectPoolDefaults::Capacity, 0);
    EXPECT_EQ(pool->AutoReleaseInterval(), 0);
    auto a = Make("a");
    pool->Register(a, true);
    // With an expire time of 0 the cutoff is the present moment, and a last use equal to it counts
    // as expired. The object is released by its own registration, while a is protected by being in
    // use.
    pool->Register(Make("b"), false);  // free at once, expired at once
    EXPECT_EQ(pool->Count(), 1);
    pool->Unspawn(a);
    EXPECT_EQ(pool->Count(), 0);
    ClearLines();
    // The interval is 0 as well, so even an update of 0 seconds reaches it and starts a pass.
    pool->Update(0, 0);
    EXPECT_EQ(PoolLines().size(), 2u);  // start and complete, every frame
}

TEST_F(ObjectPoolTest, ReleaseAllUnusedAndShutdown) {
    auto pool = MakePool(false, 0);
    auto used = Make("used");
    auto locked = Make("locked");
    locked->SetLocked(true);
    pool->Register(used, true);
    pool->Register(locked, false);
    // At capacity 0 the first two survive only because one is in use and the other locked. The
    // limit must rise before the free objects come in, or their own registration would release
    // them.
    pool->SetCapacity(10);
    pool->Register(Make("free1"), false);
    pool->Register(Make("free2"), false);
    journal.clear();
    ClearLines();

    pool->ReleaseAllUnused();
    EXPECT_EQ(journal, (std::vector<std::string>{"release free1", "release free2"}));
    // Shutdown respects neither use nor lock. The used object is released without being given back
    // first, so no unspawn line appears, and the entries go in registration order.
    pool->Shutdown();
    EXPECT_EQ(pool->Count(), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"release free1", "release free2", "release used", "release locked"}));
    EXPECT_EQ(PoolLines(), (std::vector<std::string>{"Object pool '" + std::string(kKey) + "' release 'free1'.",
                                                     "Object pool '" + std::string(kKey) + "' release 'free2'.",
                                                     "Object pool '" + std::string(kKey) + "' release 'used'.",
                                                     "Object pool '" + std::string(kKey) + "' release 'locked'."}));
}

TEST_F(ObjectPoolTest, AnObjectInTwoPoolsExpiresByTheLastUseEitherStamped) {
    SetNow(100);
    auto object = Make("a");
    auto expiring = MakePool(false, ObjectPoolDefaults::Capacity, 10);
    // The last use is kept in the object and not in the pool's entry, so two pools holding the
    // same object share one time stamp. This pool never expires anything itself and only serves to
    // move that stamp.
    Pool other("q", false, ObjectPoolDefaults::Capacity, ObjectPoolDefaults::ExpireTime, 0);
    expiring->Register(object, false);
    other.Register(object, false);
    SetNow(95);  // the clock goes back; the other pool stamps the object earlier
    EXPECT_EQ(other.Spawn("a"), object);
    other.Unspawn(object);
    SetNow(105.5);
    journal.clear();
    // With its original stamp of 100 the object would still be 4.5 seconds from expiry. The pool
    // has to read the current stamp at every pass and cannot rely on the one it saw at
    // registration.
    expiring->Release();  // cutoff 95.5: the object, last used at 95, has expired
    EXPECT_EQ(journal, (std::vector<std::string>{"release a"}));
}

// A pooled object whose callbacks change its own pool while the pool is handing
// it out or taking it back.
class MeddlingThing : public PooledThing {
public:
    MeddlingThing(std::string name, std::function<void()> onSpawn, std::function<void()> onUnspawn)
        : PooledThing(std::move(name), std::make_shared<Thing>()), onSpawn_(std::move(onSpawn)),
          onUnspawn_(std::move(onUnspawn)) {}
    void OnSpawn() override {
        // The base class writes its journal line first, so "spawn m" or "unspawn m" comes before
        // whatever the change makes the pool do.
        PooledThing::OnSpawn();
        if (onSpawn_) onSpawn_();
    }
    void OnUnspawn() override {
        PooledThing::OnUnspawn();
        if (onUnspawn_) onUnspawn_();
    }

private:
    std::function<void()> onSpawn_, onUnspawn_;
};

TEST_F(ObjectPoolTest, CallbacksMayChangeThePoolTheyAreIn) {
    struct Case {
        const char* change;
        bool inOnSpawn;
        std::function<void(Pool&)> run;
        std::vector<std::string> journal;
        int count;
    };
    // In the first row the give-back returns to an entry that has left the list, and m must still
    // be released only once. In the second, m already counts as in use when its callback runs, so
    // only b goes. In the third, the list grows from 2 to 3 entries while m is being given back.
    const Case cases[] = {
        {"shutdown while given back", false, [](Pool& p) { p.Shutdown(); },
         {"spawn m", "unspawn m", "release m", "release b"}, 0},
        {"release of the unused while handed out", true, [](Pool& p) { p.ReleaseAllUnused(); },
         {"spawn m", "release b"}, 1},
        {"a new object while given back", false, [](Pool& p) { p.Register(Make("c"), false); },
         {"spawn m", "unspawn m"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        journal.clear();
        auto pool = MakePool();
        // The change is tied to the pool by reference, as the pool must exist before the object
        // that meddles with it.
        auto change = [&] { c.run(*pool); };
        auto meddling = std::make_shared<MeddlingThing>("m", c.inOnSpawn ? change : std::function<void()>(),
                                                        c.inOnSpawn ? std::function<void()>() : change);
        // Registered as not spawned, so that the callback does not run until b is in the pool too
        // and the change has something to act on.
        pool->Register(meddling, false);
        pool->Register(Make("b"), false);
        SetNow(4);
        EXPECT_EQ(pool->Spawn("m"), meddling);
        if (!c.inOnSpawn) pool->Unspawn(meddling);
        EXPECT_EQ(journal, c.journal);
        EXPECT_EQ(pool->Count(), c.count);
        // The stamp is made even if the callback has shut the pool down in the meantime.
        EXPECT_EQ(meddling->LastUseTime(), PoolClock::Now());
        if (c.count == 3) {
            EXPECT_EQ(pool->Spawn("m"), meddling);  // free again, and first of its name
        }
    }
}

}  // namespace
}  // namespace PoolTests
