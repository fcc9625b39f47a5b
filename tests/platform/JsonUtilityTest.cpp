// The record JSON utility (records at namespace scope for Boost.Describe).
#include <gtest/gtest.h>

#include <boost/describe.hpp>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/JsonUtility.h"

using namespace Engine;

namespace jsontest {
// Reads described structs from JSON text and writes them back, checking defaults, order, exact
// round trips and refusals. The field initialisers are part of the tests: many are non-zero, so a
// field that was left alone can be told from one that was overwritten with zero. The describe
// macros tell the utility which fields and bases a struct has, and the tests then go through
// ToJson, FromJson and FromJsonOverwrite.
enum class Kind { A = 0, B = 1, C = 2 };
struct Inner {
    int x = 1;
    std::string tag = "t";
};
BOOST_DESCRIBE_STRUCT(Inner, (), (x, tag))
struct Sample {
    int id = 7;
    float speed = 1.5f;
    double ratio = 0.25;
    bool on = true;
    std::string name = "default";
    Kind kind = Kind::B;
    Inner inner;
    std::vector<int> numbers;
    std::vector<Inner> items;
    std::map<std::string, int> counts;
    int64_t big = 0;
    uint8_t small = 3;
};
// The utility can only see what is named here, so a new field has to be added to this list as well
// as to the struct.
BOOST_DESCRIBE_STRUCT(Sample, (), (id, speed, ratio, on, name, kind, inner, numbers, items, counts, big, small))
struct Base {
    int baseField = 1;
};
BOOST_DESCRIBE_STRUCT(Base, (), (baseField))
struct Derived : Base {
    int ownField = 2;
};
// Naming Base in the second argument is what makes the inherited field reachable.
BOOST_DESCRIBE_STRUCT(Derived, (Base), (ownField))
// A record not marked serializable, as a field and as a list.
struct Unmarked {
    // Being described is not enough: this flag makes the utility skip fields of this type and
    // lists of it.
    static constexpr bool kSerializable = false;
    int v = 0;
};
BOOST_DESCRIBE_STRUCT(Unmarked, (), (v))
struct Holder {
    int before = 1;
    Unmarked one;
    std::vector<Unmarked> many;
    int after = 2;
};
BOOST_DESCRIBE_STRUCT(Holder, (), (before, one, many, after))
}  // namespace jsontest

namespace {
using namespace jsontest;

TEST(JsonUtilityTest, MissingMembersKeepDefaultsAndExtraMembersAreIgnored) {
    // The nested object is merged in the same way as the outer one: x becomes 5 while tag, which
    // the text does not mention, stays "t".
    auto r = JsonUtility::FromJson<jsontest::Sample>(R"({"id": 42, "unknown": [1,2], "name": "n", "inner": {"x": 5}})");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->id, 42);
    EXPECT_EQ(r->name, "n");
    EXPECT_FLOAT_EQ(r->speed, 1.5f);
    EXPECT_TRUE(r->on);
    EXPECT_EQ(r->kind, Kind::B);
    EXPECT_EQ(r->inner.x, 5);
    EXPECT_EQ(r->inner.tag, "t");
    EXPECT_TRUE(r->numbers.empty());
}

TEST(JsonUtilityTest, WritesInDeclarationOrder) {
    jsontest::Sample r;
    r.numbers = {1, 2};
    r.items = {Inner{3, "a"}};
    // Inserted as b, a but written as a, b, since std::map iterates in key order.
    r.counts = {{"b", 2}, {"a", 1}};
    // 2 to the power 40 is 1099511627776, beyond 32 bits, and has to be written as a plain
    // integer.
    r.big = 1LL << 40;
    EXPECT_EQ(JsonUtility::ToJson(r),
              R"({"id":7,"speed":1.5,"ratio":0.25,"on":true,"name":"default","kind":1,"inner":{"x":1,"tag":"t"},)"
              R"("numbers":[1,2],"items":[{"x":3,"tag":"a"}],"counts":{"a":1,"b":2},"big":1099511627776,"small":3})");
    // Inherited fields are written ahead of the struct's own.
    Derived d;
    EXPECT_EQ(JsonUtility::ToJson(d), R"({"baseField":1,"ownField":2})");
}

TEST(JsonUtilityTest, NestedRecordsVectorsAndMapsRoundTrip) {
    jsontest::Sample r;
    r.id = -3;
    // Neither 0.1f nor 1.0 / 3.0 is exact in binary, and both are compared with plain equality
    // below, so the writer has to put out enough digits to restore the same value.
    r.speed = 0.1f;
    r.ratio = 1.0 / 3.0;
    r.on = false;
    // Covers the characters JSON must escape, a control character among them, and a two-byte UTF-8
    // letter.
    r.name = "quote \" backslash \\ newline \n tab \t ctrl \x01 unicode \xC3\xA9";
    r.kind = Kind::C;
    r.inner = {9, "in"};
    r.numbers = {3, -1, 4};
    r.items = {{1, "a"}, {2, "b"}};
    r.counts = {{"x", 10}, {"y", 20}};
    r.big = -(1LL << 50);
    r.small = 255;
    const std::string text = JsonUtility::ToJson(r);
    auto back = JsonUtility::FromJson<jsontest::Sample>(text);
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_EQ(back->id, -3);
    EXPECT_EQ(back->speed, 0.1f);
    EXPECT_EQ(back->ratio, 1.0 / 3.0);
    EXPECT_FALSE(back->on);
    EXPECT_EQ(back->name, r.name);
    EXPECT_EQ(back->kind, Kind::C);
    EXPECT_EQ(back->inner.x, 9);
    EXPECT_EQ(back->inner.tag, "in");
    EXPECT_EQ(back->numbers, r.numbers);
    ASSERT_EQ(back->items.size(), 2u);
    EXPECT_EQ(back->items[1].tag, "b");
    EXPECT_EQ(back->counts, r.counts);
    EXPECT_EQ(back->big, r.big);
    EXPECT_EQ(back->small, 255);
    // Writing the result again must give the same text, which also covers what is not compared
    // singly, such as the first item.
    EXPECT_EQ(JsonUtility::ToJson(*back), text);

    Derived d;
    d.baseField = 10;
    d.ownField = 20;
    auto dd = JsonUtility::FromJson<Derived>(JsonUtility::ToJson(d));
    ASSERT_TRUE(dd.has_value());
    EXPECT_EQ(dd->baseField, 10);
    EXPECT_EQ(dd->ownField, 20);
}

TEST(JsonUtilityTest, InvalidTextReturnsNothing) {
    EXPECT_FALSE(JsonUtility::FromJson<jsontest::Sample>("{\"id\": ").has_value());
    EXPECT_FALSE(JsonUtility::FromJson<jsontest::Sample>("not json").has_value());
    // Valid JSON, but a record needs an object at the top level, so an array is refused.
    EXPECT_FALSE(JsonUtility::FromJson<jsontest::Sample>("[1,2]").has_value());
    EXPECT_FALSE(JsonUtility::FromJson<jsontest::Sample>("").has_value());
    jsontest::Sample r;
    r.id = 99;
    // A failed overwrite reports false and leaves the record as it was; a successful one changes
    // just the members present in the text, so id stays 99 while name changes.
    EXPECT_FALSE(JsonUtility::FromJsonOverwrite("{broken", r));
    EXPECT_EQ(r.id, 99);
    EXPECT_TRUE(JsonUtility::FromJsonOverwrite(R"({"name":"over"})", r));
    EXPECT_EQ(r.id, 99);
    EXPECT_EQ(r.name, "over");
}

// A value of the wrong kind does not fail the whole read; its field keeps the default, so id stays
// 7. Numbers convert where they fit: the integer 2 fills a float, and 2.0 is whole, so it gives
// the enum value 2, Kind::C.
TEST(JsonUtilityTest, MismatchedValueKindsKeepTheField) {
    auto r = JsonUtility::FromJson<jsontest::Sample>(
        R"({"id": "seven", "name": 5, "on": 1, "numbers": {"a": 1}, "inner": [1], "speed": 2, "kind": 2.0})");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->id, 7);
    EXPECT_EQ(r->name, "default");
    EXPECT_TRUE(r->on);
    EXPECT_TRUE(r->numbers.empty());
    EXPECT_EQ(r->inner.x, 1);
    EXPECT_FLOAT_EQ(r->speed, 2.0f);
    EXPECT_EQ(r->kind, Kind::C);
}

TEST(JsonUtilityTest, RecordsNotMarkedSerializableAreLeftOut) {
    jsontest::Holder h;
    // Both skipped members are given data first, so their absence from the text cannot come from
    // being empty.
    h.one.v = 5;
    h.many.push_back({6});
    EXPECT_EQ(JsonUtility::ToJson(h), R"({"before":1,"after":2})");
    // The text has values for the skipped members too. They are ignored on reading, and the fields
    // on either side are still filled.
    auto back = JsonUtility::FromJson<jsontest::Holder>(R"({"before":3,"one":{"v":7},"many":[{"v":8}],"after":4})");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->before, 3);
    EXPECT_EQ(back->one.v, 0);
    EXPECT_TRUE(back->many.empty());
    EXPECT_EQ(back->after, 4);
}

}  // namespace
