// Delegates: equality of bound methods, lambdas and free functions, calls with
// arguments and results.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Delegate.h"

using namespace Engine;

namespace {

struct Target {
    int hits = 0;
    void Hit() { ++hits; }
    // Differs from Hit only in being another method, for the comparison of two methods on one
    // object.
    void Other() {}
    int Get() const { return hits; }
};
void FreeA() {}
void FreeB() {}

TEST(DelegateTest, SameMethodOfTheSameObjectIsEqual) {
    Target t, u;
    // Two delegates built separately are equal when both the object and the method agree; changing
    // either one makes them differ.
    Delegate<void()> a(&t, &Target::Hit), b(&t, &Target::Hit);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_EQ(a.Target(), &t);
    Delegate<void()> otherObject(&u, &Target::Hit);
    Delegate<void()> otherMethod(&t, &Target::Other);
    EXPECT_FALSE(a == otherObject);
    EXPECT_FALSE(a == otherMethod);
    a();
    b();
    EXPECT_EQ(t.hits, 2);
    Delegate<int()> g(&t, &Target::Get);
    EXPECT_EQ(g(), 2);
    EXPECT_TRUE(g == Delegate<int()>(&t, &Target::Get));
    const Target& ct = t;
    // Binding through a const pointer gives a delegate equal to the one bound through the plain
    // pointer.
    EXPECT_TRUE(g == Delegate<int()>(&ct, &Target::Get));
}

TEST(DelegateTest, LambdasCompareByIdentity) {
    int n = 0;
    Delegate<void()> a([&] { ++n; });
    // A copy keeps the identity of its source, whereas b has the same body but was made from a
    // lambda of its own.
    Delegate<void()> copy = a;
    Delegate<void()> b([&] { ++n; });
    EXPECT_TRUE(a == copy);
    EXPECT_FALSE(a == b);
    copy();
    EXPECT_EQ(n, 1);
    // A lambda wrapped twice is two identities.
    auto fn = [&] { ++n; };
    EXPECT_FALSE(Delegate<void()>(fn) == Delegate<void()>(fn));
}

TEST(DelegateTest, FreeFunctionsAndEmptyDelegates) {
    // A function's name turns into its address, so a and a2 hold the same pointer.
    Delegate<void()> a(&FreeA), a2(FreeA), b(&FreeB);
    EXPECT_TRUE(a == a2);
    EXPECT_FALSE(a == b);
    // A delegate without a target comes from the default constructor or from nullptr; the two are
    // equal and convert to false.
    Delegate<void()> empty, alsoEmpty(nullptr);
    EXPECT_TRUE(empty == alsoEmpty);
    EXPECT_TRUE(empty == nullptr);
    EXPECT_FALSE(a == nullptr);
    EXPECT_FALSE(a == empty);
    EXPECT_FALSE(static_cast<bool>(empty));
    EXPECT_TRUE(static_cast<bool>(a));
    Target t;
    EXPECT_FALSE(a == Delegate<void()>(&t, &Target::Hit));
    EXPECT_FALSE(Delegate<void()>([] {}) == a);
}

TEST(DelegateTest, ArgumentsAndResults) {
    Delegate<int(int, const std::string&)> d([](int x, const std::string& s) { return x + static_cast<int>(s.size()); });
    EXPECT_EQ(d(2, "abc"), 5);
    std::vector<Delegate<void(int)>> handlers;
    int sum = 0;
    handlers.emplace_back([&](int v) { sum += v; });
    handlers.emplace_back([&](int v) { sum += 10 * v; });
    Delegate<void(int)> second = handlers[1];
    // std::remove finds its element with ==, so this works only because second, a copy, is still
    // equal to the entry it came from. The sum of 3 shows that the right handler went; the other
    // one would have added 30.
    handlers.erase(std::remove(handlers.begin(), handlers.end(), second), handlers.end());
    ASSERT_EQ(handlers.size(), 1u);
    handlers[0](3);
    EXPECT_EQ(sum, 3);
}

}  // namespace
