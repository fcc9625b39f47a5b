/*
 * Checks the reuse rules of three kinds of pool: a stack of plain items with get and release
 * callbacks, the list and set pools, and the pool of named engine objects. The cases take objects
 * out, give them back and mostly compare pointers, so reuse is shown by identity and not by equal
 * contents.
 */
#include <gtest/gtest.h>

#include "platform/Resources.h"
#include "resources/pools/GameObjectPool.h"
#include "resources/pools/StackPool.h"
#include "tests/resources/BundleFixture.h"

using namespace GameFramework;

namespace {
class PoolsTest : public BundleFixture {};
struct Item {
    int value = 0;
};
}  // namespace

TEST_F(PoolsTest, StackPoolReusesLastInFirstOut) {
    int gets = 0, releases = 0;
    // The release callback zeroes the value, so the 5 written below reads 0 once the item is out
    // again.
    StackPool<Item> pool([&](Item&) { ++gets; }, [&](Item& i) { ++releases, i.value = 0; });
    auto a = pool.Get();
    EXPECT_EQ(pool.countAll(), 1);
    EXPECT_EQ(pool.countActive(), 1);
    EXPECT_EQ(pool.countInactive(), 0);
    auto b = pool.Get();
    a->value = 5;
    // With a pushed first and b on top, the next two gets return b and then a.
    pool.Release(a);
    pool.Release(b);
    EXPECT_EQ(pool.countInactive(), 2);
    EXPECT_EQ(pool.countActive(), 0);
    EXPECT_EQ(pool.Get(), b);
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(a->value, 0);
    EXPECT_EQ(pool.countAll(), 2);
    // Two creating gets and two reusing ones make four: the callback runs for new items too.
    EXPECT_EQ(gets, 4);
    EXPECT_EQ(releases, 2);

    Engine::LogCapture log;
    pool.Release(a);
    pool.Release(a);
    EXPECT_EQ(log.Count("Internal error. Trying to destroy object that is already released to pool."), 1u);
}

TEST_F(PoolsTest, ListsAndSetsComeOutEmpty) {
    auto list = ListPool<int>::Get();
    list->assign({1, 2, 3});
    ListPool<int>::Release(list);
    auto again = ListPool<int>::Get();
    EXPECT_EQ(again, list);
    EXPECT_TRUE(again->empty());
    ListPool<int>::Release(again);

    auto set = HashSetPool<std::string>::Get();
    set->insert("x");
    HashSetPool<std::string>::Release(set);
    // Only emptiness is checked, so this holds for the recycled set and for a new one.
    EXPECT_TRUE(HashSetPool<std::string>::Get()->empty());
}

TEST_F(PoolsTest, GameObjectPoolMakesRecyclesAndReuses) {
    Engine::GameObject* tmpl = Engine::GameObject::Create("BallTemplate");
    // GetObj finds this by joining its last argument and the name: "Prefabs/" + "Ball".
    Engine::Resources::PlaceTemplate("Prefabs/Ball", tmpl);
    auto& pool = GameObjectPool::GetInstance();
    Engine::GameObject* a = pool.GetObj("Ball", 1, 2, 3, "Prefabs/");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name(), "Ball");
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->transform()->position().x, 1);
    // The free list is empty: a new object, even though the template is cached.
    Engine::GameObject* b = pool.GetObj("Ball", 0, 0, 0, "Prefabs/");
    EXPECT_NE(a, b);
    pool.RecycleObj(a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool.FreeCount("Ball"), 1u);
    EXPECT_EQ(pool.GetObj("Ball", 4, 5, 6, "Prefabs/"), a);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->transform()->position().z, 6);
    // A renamed object goes to the list of its new name.
    b->setName("Renamed");
    // The free list is chosen by the object's current name. "Ball" is at 0 because a was taken out
    // again above.
    pool.RecycleObj(b);
    EXPECT_EQ(pool.FreeCount("Ball"), 0u);
    EXPECT_EQ(pool.FreeCount("Renamed"), 1u);

    Engine::LogCapture log;
    EXPECT_EQ(pool.GetObj("Missing", 0, 0, 0, "Prefabs/"), nullptr);
    EXPECT_EQ(pool.GetObj("Missing", 0, 0, 0, "Other/"), nullptr);
    EXPECT_EQ(log.Count("Prefabs/Missing"), 2u);
    EXPECT_EQ(&GameObjectPool::GetInstance(), &pool);
}
