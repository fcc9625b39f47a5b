// The linked list with its node cache: adds and removes at every place, the cache
// counts and its first-in first-out reuse, the default value a cached node holds,
// ready nodes, the refusals and the enumerator.
#include "net/pool/GameFrameworkLinkedList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace LinkedListTests {

using namespace GameFramework;
using List = GameFrameworkLinkedList<std::string>;

// Copies the values out in list order through the list's iterators, so a whole list can be
// compared at once.
std::vector<std::string> Values(const List& list) {
    std::vector<std::string> out;
    for (const std::string& v : list) out.push_back(v);
    return out;
}

// When nothing is thrown the answer is a readable text, so a missing refusal shows up plainly in
// the failed comparison. Other exception types pass through.
std::string ThrownBy(const std::function<void()>& f) {
    try {
        f();
    } catch (const GameFrameworkException& e) {
        return e.what();
    }
    return "nothing thrown";
}

TEST(GameFrameworkLinkedListTest, AddsAndRemovesKeepTheOrderAndTheEnds) {
    List list;
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Last(), nullptr);
    // The list owns its nodes and the test only keeps pointers to them. The order grows as b, then
    // a b, a b d, a b c d, a b c d e and finally a b c d e f.
    auto* b = list.AddLast("b");
    list.AddFirst("a");
    auto* d = list.AddLast("d");
    list.AddBefore(d, "c");
    list.AddAfter(d, "e");
    list.Add("f");
    EXPECT_EQ(Values(list), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
    EXPECT_EQ(list.Count(), 6);
    EXPECT_EQ(list.First()->Value(), "a");
    EXPECT_EQ(list.Last()->Value(), "f");
    EXPECT_EQ(b->Next()->Value(), "c");
    EXPECT_EQ(b->Previous()->Value(), "a");
    EXPECT_EQ(b->List(), &list);

    list.Remove(b);
    EXPECT_TRUE(list.Remove(std::string("e")));
    EXPECT_FALSE(list.Remove(std::string("zz")));
    list.RemoveFirst();
    list.RemoveLast();
    EXPECT_EQ(Values(list), (std::vector<std::string>{"c", "d"}));
    // Four nodes were removed: b through its pointer, e by value, then a and f from the ends. The
    // failed search for zz adds nothing to the cache.
    EXPECT_EQ(list.CachedNodeCount(), 4);
    // The pointer can still be read because a removed node is moved to the cache and not freed.
    EXPECT_EQ(b->List(), nullptr);
    EXPECT_EQ(b->Value(), "");  // a cached node holds the default value
}

TEST(GameFrameworkLinkedListTest, AddsOfAValueReuseCachedNodesFirstInFirstOut) {
    List list;
    auto* x = list.AddLast("x");
    auto* y = list.AddLast("y");
    auto* z = list.AddLast("z");
    // Removed in an order that differs from the order of adding. Reuse as y, x, z can then only
    // come from the cache's own queue.
    list.Remove(y);
    list.Remove(x);
    list.Remove(z);
    ASSERT_EQ(list.CachedNodeCount(), 3);
    struct Case {
        std::function<List::Node*()> add;
        List::Node* reused;
        int cachedAfter;
    };
    // The rows share one list and run in sequence, so they cannot be reordered: each takes one
    // node from the cache, and its count falls from 3 to 2, 1 and 0.
    const std::vector<Case> cases = {
        {[&] { return list.AddLast("1"); }, y, 2},
        {[&] { return list.AddFirst("0"); }, x, 1},
        {[&] { return list.AddAfter(list.First(), "0.5"); }, z, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.add(), c.reused);
        EXPECT_EQ(list.CachedNodeCount(), c.cachedAfter);
    }
    EXPECT_NE(list.AddLast("new"), nullptr);  // an empty cache: a new node
    EXPECT_EQ(list.CachedNodeCount(), 0);
    EXPECT_EQ(Values(list), (std::vector<std::string>{"0", "0.5", "1", "new"}));

    // Clear parks the four linked nodes in the cache, and only ClearCachedNodes brings that count
    // down to 0.
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.CachedNodeCount(), 4);
    list.ClearCachedNodes();
    EXPECT_EQ(list.CachedNodeCount(), 0);
}

TEST(GameFrameworkLinkedListTest, ACachedNodeLetsGoOfItsValue) {
    GameFrameworkLinkedList<std::shared_ptr<int>> list;
    auto value = std::make_shared<int>(7);
    std::weak_ptr<int> watch = value;
    // Moved in, so the list holds the only strong reference. If the cached node kept its value
    // after the removal, the weak pointer would not expire.
    list.AddLast(std::move(value));
    list.RemoveFirst();
    EXPECT_TRUE(watch.expired());
}

TEST(GameFrameworkLinkedListTest, ReadyNodesAreLinkedUnchanged) {
    List list;
    auto ready = List::Node::Create("r");
    // Taken before the move, because the unique pointer is empty afterwards. The returned address
    // must be this one, which shows that the node itself was linked and not a copy.
    List::Node* raw = ready.get();
    EXPECT_EQ(list.AddLast(std::move(ready)), raw);
    auto first = List::Node::Create("q");
    list.AddBefore(raw, std::move(first));
    EXPECT_EQ(Values(list), (std::vector<std::string>{"q", "r"}));
    EXPECT_EQ(list.CachedNodeCount(), 0);
}

TEST(GameFrameworkLinkedListTest, MisuseThrowsItsMessage) {
    List list;
    List other;
    auto* foreign = other.AddLast("o");
    struct Case {
        std::function<void()> call;
        std::string message;
    };
    // The foreign node is valid but belongs to the other list, so this list must refuse it. The
    // last row first adds p, so two values are to go into an array of one.
    const std::vector<Case> cases = {
        {[&] { list.RemoveFirst(); }, "First is invalid."},
        {[&] { list.RemoveLast(); }, "Last is invalid."},
        {[&] { list.Remove(foreign); }, "Node is invalid."},
        {[&] { list.AddAfter(foreign, "x"); }, "Node is invalid."},
        {[&] { list.AddLast(std::unique_ptr<List::Node>()); }, "Node is invalid."},
        {[&] { List::Enumerator e(nullptr); }, "Linked list is invalid."},
        {[&] {
             std::vector<std::string> small(1);
             other.AddLast("p");
             other.CopyTo(small, 0);
         },
         "Array is too small."},
    };
    for (const Case& c : cases) EXPECT_EQ(ThrownBy(c.call), c.message);
    EXPECT_EQ(list.Count(), 0);
    // Only the deliberate p has been added: the refused calls changed neither list.
    EXPECT_EQ(Values(other), (std::vector<std::string>{"o", "p"}));
}

TEST(GameFrameworkLinkedListTest, LookupsCopyAndTheEnumerator) {
    List list;
    // The double a tells the two searches apart: Find stops at the first node, FindLast at the
    // third, just before c.
    for (const char* v : {"a", "b", "a", "c"}) list.AddLast(v);
    EXPECT_TRUE(list.Contains("c"));
    EXPECT_FALSE(list.Contains("z"));
    EXPECT_EQ(list.Find("a"), list.First());
    EXPECT_EQ(list.FindLast("a"), list.Last()->Previous());
    EXPECT_EQ(list.Find("z"), nullptr);
    // Four values copied from index 1 fill places 1 to 4. The dashes at 0 and 5 must survive,
    // which shows that nothing is written outside the range.
    std::vector<std::string> array(6, "-");
    list.CopyTo(array, 1);
    EXPECT_EQ(array, (std::vector<std::string>{"-", "a", "b", "a", "c", "-"}));

    auto e = list.GetEnumerator();
    std::vector<std::string> seen;
    while (e.MoveNext()) seen.push_back(e.Current());
    EXPECT_FALSE(e.MoveNext());
    EXPECT_EQ(seen, Values(list));
    // Reset puts the enumerator before the first value again, so MoveNext is needed before Current
    // can be read.
    e.Reset();
    ASSERT_TRUE(e.MoveNext());
    EXPECT_EQ(e.Current(), "a");
    e.Dispose();
}

}  // namespace LinkedListTests
