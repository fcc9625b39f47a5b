// Writing values as the framework's JSON and mapping trees back onto types.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "serialization/json/Json.h"

namespace SerTest {

struct UserVariable {
    std::string Key;
    std::optional<std::string> StrVar;
    int32_t IntVar = 0;
    float FloatVar = 0;
};
// The order of this list is the order in which the fields are written, so changing it changes the
// text that kUserDataLine expects. The macro has to stand in the namespace of the type.
BOOST_DESCRIBE_STRUCT(UserVariable, (), (Key, StrVar, IntVar, FloatVar))

struct UserData {
    std::vector<UserVariable> UserDataList;
};
BOOST_DESCRIBE_STRUCT(UserData, (), (UserDataList))

struct WithStatic {
    int32_t a = 1;
    static inline int32_t Version = 3;
};
// Version is described although it is static, which lets ShapesOfValues check that a static member
// is not written.
BOOST_DESCRIBE_STRUCT(WithStatic, (), (a, Version))

struct Numbers {
    int32_t i = 0;
    int64_t l = 0;
    float f = 0;
    double d = 0;
    bool b = false;
    std::string s;
};
BOOST_DESCRIBE_STRUCT(Numbers, (), (i, l, f, d, b, s))

struct Empty {};
// A described type without fields: it is written as {} but nothing is made from it on reading.
BOOST_DESCRIBE_STRUCT(Empty, (), ())

struct Nested {
    std::map<std::string, int32_t> counts;
    std::map<int32_t, std::string> names;
    std::shared_ptr<Numbers> inner;
    std::vector<std::vector<int32_t>> grid;
    std::array<int32_t, 3> fixed{};
    std::set<int32_t> unread;
    int16_t small = 0;
};
// The last two fields do not survive a round trip: unread is written as a list but not filled on
// reading, and small has a type that is written as no text at all.
BOOST_DESCRIBE_STRUCT(Nested, (), (counts, names, inner, grid, fixed, unread, small))

struct Tree {
    std::vector<Tree> children;
};
// Each level of this record takes two levels of nesting in the text, an object and the array in
// it. The depth test counts on that.
BOOST_DESCRIBE_STRUCT(Tree, (), (children))

}  // namespace SerTest

namespace SerTest {
using namespace GameFramework;

namespace {

// The exact text, without blanks: an empty optional is written as null, and a float of zero as 0
// without a decimal point.
constexpr const char* kUserDataLine =
    R"({"UserDataList":[{"Key":"coins","StrVar":null,"IntVar":120,"FloatVar":0.5},{"Key":"colour","StrVar":"blue","IntVar":0,"FloatVar":0}]})";

TEST(JsonWrite, UserDataLineIsWrittenAndReadBackExactly) {
    UserData data;
    data.UserDataList.push_back({"coins", std::nullopt, 120, 0.5f});
    data.UserDataList.push_back({"colour", std::string("blue"), 0, 0});
    EXPECT_EQ(Json::ToJson(data), kUserDataLine);

    // Unlike the untyped ToObject, this form maps the tree onto the type and gives a value that
    // may be missing, hence the check before use.
    const auto back = Json::ToObject<UserData>(kUserDataLine);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->UserDataList.size(), 2u);
    EXPECT_EQ(back->UserDataList[0].Key, "coins");
    EXPECT_FALSE(back->UserDataList[0].StrVar.has_value());
    EXPECT_EQ(back->UserDataList[0].IntVar, 120);
    EXPECT_EQ(back->UserDataList[0].FloatVar, 0.5f);
    EXPECT_EQ(back->UserDataList[1].StrVar, std::optional<std::string>("blue"));
    EXPECT_EQ(Json::ToJson(*back), kUserDataLine);
}

TEST(JsonWrite, ShapesOfValues) {
    EXPECT_EQ(Json::ToJson(WithStatic{}), R"({"a":1})");
    EXPECT_EQ(Json::ToJson(Empty{}), "{}");
    EXPECT_EQ(Json::ToJson(std::vector<int32_t>{}), "[]");
    // A map leaves out an entry whose optional is empty, while a record writes such a field as
    // null.
    EXPECT_EQ(Json::ToJson(std::map<std::string, std::optional<std::string>>{{"a", "x"}, {"b", std::nullopt}}),
              R"({"a":"x"})");
    // Integer keys are written without quotes, which the reader accepts.
    EXPECT_EQ(Json::ToJson(std::map<int32_t, std::string>{{5, "x"}}), R"({5:"x"})");
    EXPECT_EQ(Json::ToJson(true), "true");
    EXPECT_EQ(Json::ToJson(int16_t{4}), "");  // kind "other"
    // A missing value has no text of its own at the top level or as a list element, so both throw.
    EXPECT_THROW(Json::ToJson(std::optional<int32_t>()), JsonMapError);
    EXPECT_THROW(Json::ToJson(std::vector<std::shared_ptr<int32_t>>{nullptr}), JsonMapError);
}

TEST(JsonWrite, NumberTextForms) {
    struct Case {
        std::string written, expected;
    };
    // A float starts with 7 significant digits: 12345680 fits them and its exponent of 7 brings
    // the E form. 12345678 would read back as another float at 7 digits, so it gets 8 and is
    // written plainly. For doubles the same change of form shows between 123456789012345, with 15
    // digits, and 1e15, which needs 16.
    const Case cases[] = {
        {Json::ToJson(120), "120"},
        {Json::ToJson(-3), "-3"},
        {Json::ToJson(int64_t{12345678901234567}), "12345678901234567"},
        {Json::ToJson(0.5f), "0.5"},
        {Json::ToJson(0.1f), "0.1"},
        {Json::ToJson(1e-05f), "1E-05"},
        {Json::ToJson(0.0001f), "0.0001"},
        {Json::ToJson(12345680.0f), "1.234568E+07"},
        {Json::ToJson(1e15), "1E+15"},
        {Json::ToJson(123456789012345.0), "123456789012345"},
        {Json::ToJson(0.3), "0.3"},
        // More digits only where 7 (float) or 15 (double) do not read back the same.
        {Json::ToJson(12345678.0f), "12345678"},
        {Json::ToJson(1506101224.0f), "1.5061012E+09"},
        {Json::ToJson(16777217.0), "16777217"},
        {Json::ToJson(0.1 + 0.2), "0.30000000000000004"},
        {Json::ToJson(1.0 / 3), "0.3333333333333333"},
        {Json::ToJson(std::numeric_limits<float>::max()), "3.4028235E+38"},
        {Json::ToJson(std::numeric_limits<float>::denorm_min()), "1.401298E-45"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.written, c.expected);
}

// Every float and double slot reads back the value that was written.
TEST(JsonRead, FloatsAndDoublesReadBackTheSameValue) {
    // Covers values that need extra digits, the largest and smallest magnitudes, and negatives.
    const std::pair<float, double> values[] = {
        {1506101224.0f, 0.1 + 0.2},
        {16777215.0f, 1.0 / 3},
        {0.1f, 2.5},
        {std::numeric_limits<float>::max(), std::numeric_limits<double>::max()},
        {std::numeric_limits<float>::denorm_min(), std::numeric_limits<double>::denorm_min()},
        {-1.17549435e-38f, -123456789.123456789},
    };
    for (const auto& [f, d] : values) {
        // The numbers are placed in the text by the writer itself, so this checks writer and
        // reader against each other.
        const std::string text =
            "{\"f\":" + Json::ToJson(f) + ",\"d\":" + Json::ToJson(d) + "}";
        JsonDataPtr tree = Json::ToObject(text);
        ASSERT_TRUE(tree) << text;
        // Compared exactly on purpose: a tolerance would accept a lost last digit.
        EXPECT_EQ(Json::GetT<float>(tree->Get("f")), f) << text;
        EXPECT_EQ(Json::GetT<double>(tree->Get("d")), d) << text;
    }
}

TEST(JsonRead, NumbersRoundTrip) {
    Numbers n;
    n.i = -7;
    n.l = 12345678901234567;
    n.f = 0.1f;
    n.d = 2.5;
    n.b = true;
    n.s = "s";
    const auto back = Json::ToObject<Numbers>(Json::ToJson(n));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->i, -7);
    EXPECT_EQ(back->l, 12345678901234567);  // read from the source text, not the double
    EXPECT_EQ(back->f, 0.1f);
    EXPECT_EQ(back->d, 2.5);
    EXPECT_TRUE(back->b);
    EXPECT_EQ(back->s, "s");
    // The magnitude of this number is one more than the largest int64_t, so it can only be read
    // with its sign.
    EXPECT_EQ(Json::ToObject<Numbers>(R"({"l":-9223372036854775808})")->l, INT64_MIN);
}

TEST(JsonRead, ConversionsBetweenKinds) {
    // Texts are converted to numbers and bools, and numbers to texts. 1e3 is accepted for an
    // integer field because its value is whole.
    const auto n = Json::ToObject<Numbers>(R"({"i":"5","s":7,"b":"TRUE","d":"1e3","f":1E-05,"l":1e3})");
    ASSERT_TRUE(n);
    EXPECT_EQ(n->i, 5);
    EXPECT_EQ(n->s, "7");
    EXPECT_TRUE(n->b);
    EXPECT_EQ(n->d, 1000);
    EXPECT_EQ(n->f, 1e-05f);
    EXPECT_EQ(n->l, 1000);
    // The number 1 does not count as true.
    EXPECT_FALSE(Json::ToObject<Numbers>(R"({"b":1})")->b);
    // An object has no text, so the field becomes empty and nothing is thrown.
    EXPECT_EQ(Json::ToObject<Numbers>(R"({"s":{"x":1}})")->s, "");
    EXPECT_EQ(Json::ToObject<Numbers>(R"({"s":true})")->s, "True");
    // Members in other letter case and unknown members are ignored.
    EXPECT_EQ(Json::ToObject<Numbers>(R"({"I":5,"zz":1})")->i, 0);
}

TEST(JsonRead, SingleTargetsBeyondTheirRangeBecomeInfinite) {
    const float inf = std::numeric_limits<float>::infinity();
    const float fmax = std::numeric_limits<float>::max();
    // The largest float is about 3.40282347e38 and half a step above it is about 1.01e31, which
    // puts the rounding border near 3.40282356780e38. The row with 3.4028235677e38 lies just below
    // it and 3.40282357e38 just above.
    const struct {
        const char* text;
        float expected;
    } cases[] = {
        {R"({"f":1e300})", inf},
        {R"({"f":-1e300})", -inf},
        {R"({"f":3.4028235e38})", fmax},    // rounds to the largest float
        {R"({"f":3.4028235677e38})", fmax},  // above it, still rounds down
        {R"({"f":3.40282357e38})", inf},    // past half a step above it
        {R"({"f":-3.4028235e38})", -fmax},
        {R"({"f":1e-300})", 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto n = Json::ToObject<Numbers>(c.text);
        ASSERT_TRUE(n);
        EXPECT_EQ(n->f, c.expected);
        const JsonDataPtr tree = Json::ToObject(c.text);
        ASSERT_TRUE(tree);
        // The same rounding has to hold for the node's own conversion, not just for the mapping
        // onto a field.
        EXPECT_EQ(tree->Get(JsonScalar(std::string("f")))->ToFloat(), c.expected);
    }
    // Map keys are converted by the same rule, so 1e300 becomes the key infinity.
    const auto m = Json::ToObject<std::map<float, int32_t>>(R"({1e300:1})");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->count(inf), 1u);
}

TEST(JsonRead, IntegerFieldsRejectWhatIsNoInteger) {
    // In order: a fraction, a value above 2147483647, a whole number too large for 32 bits, one
    // too large for 64 bits, and a text that is no number.
    const char* bad[] = {R"({"i":2.5})", R"({"i":3000000000})", R"({"i":1E+15})", R"({"l":99999999999999999999})",
                         R"({"i":"x"})"};
    // A text that parses but does not fit the type throws; a text that does not parse gives an
    // empty result, as "not json" does in TopLevelShapes.
    for (const char* text : bad) EXPECT_ANY_THROW(Json::ToObject<Numbers>(text)) << text;
}

TEST(JsonRead, MapsListsAndNesting) {
    Nested n;
    n.counts = {{"a", 1}, {"b", 2}};
    n.names = {{5, "x"}, {-1, "y"}};
    n.inner = std::make_shared<Numbers>();
    n.inner->i = 9;
    n.grid = {{1, 2}, {}, {3}};
    n.fixed = {7, 8, 9};
    n.unread = {1};
    // The map with integer keys is written in key order, so -1 comes before 5 whatever the order
    // above. The field small leaves nothing after its colon, and the reader takes such a gap
    // before "}" as null, so the text can still be read.
    const std::string text = Json::ToJson(n);
    EXPECT_EQ(text,
              R"({"counts":{"a":1,"b":2},"names":{-1:"y",5:"x"},"inner":{"i":9,"l":0,"f":0,"d":0,"b":false,"s":""},)"
              R"("grid":[[1,2],[],[3]],"fixed":[7,8,9],"unread":[1],"small":})");
    const auto back = Json::ToObject<Nested>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->counts, n.counts);
    EXPECT_EQ(back->names, n.names);
    ASSERT_TRUE(back->inner);
    EXPECT_EQ(back->inner->i, 9);
    EXPECT_EQ(back->grid, n.grid);
    EXPECT_EQ(back->fixed, n.fixed);
    EXPECT_TRUE(back->unread.empty());  // a sequence that is no list is left as it is

    EXPECT_EQ((Json::ToObject<std::map<int32_t, std::string>>(R"({5:"x"})")),
              (std::map<int32_t, std::string>{{5, "x"}}));
    EXPECT_EQ((Json::ToObject<std::unordered_map<std::string, float>>(R"({"a":0.5})"))->at("a"), 0.5f);
    // An empty map node is no map; a map field keeps its value.
    EXPECT_FALSE((Json::ToObject<std::map<std::string, int32_t>>("{}")));
    // A fresh Nested starts with an empty map, so keeping the field's value means size 0 here.
    EXPECT_EQ(Json::ToObject<Nested>(R"({"counts":{}})")->counts.size(), 0u);
}

TEST(JsonRead, MapErrors) {
    EXPECT_THROW((Json::ToObject<std::map<int32_t, int32_t>>(R"({"x":1})")), std::invalid_argument);
    // The texts "05" and "5" are different members in the tree but both convert to the key 5, and
    // a repeated key is refused.
    EXPECT_THROW((Json::ToObject<std::map<int32_t, int32_t>>(R"({"05":1,"5":2})")), JsonMapError);
    // A plain int32_t has no way to hold null.
    EXPECT_THROW((Json::ToObject<std::map<std::string, int32_t>>(R"({"a":null})")), JsonMapError);
    // int64_t is not accepted as a key type, even though int32_t is.
    EXPECT_THROW((Json::ToObject<std::map<int64_t, int32_t>>(R"({"1":1})")), JsonMapError);
}

TEST(JsonRead, TopLevelShapes) {
    const auto list = Json::ToObject<std::vector<UserVariable>>(R"([{"Key":"a"},{"Key":"b"}])");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[1].Key, "b");
    // A record from an array text gets its default values.
    EXPECT_EQ(Json::ToObject<UserVariable>(R"([{"Key":"a"}])")->Key, "");
    EXPECT_FALSE(Json::ToObject<UserVariable>("not json"));
    // Json::ToJson(Empty{}) gives this same text, so such a type cannot be read back.
    EXPECT_FALSE(Json::ToObject<Empty>("{}"));  // no public fields: nothing is made
    EXPECT_FALSE(Json::ToObject<int16_t>("{}"));
}

TEST(JsonRead, TextsWithQuotesBackslashesAndLineBreaksRoundTrip) {
    const std::string texts[] = {"say \"hi\"", "C:\\dir\\", "two\nlines", "tab\there", "cr\r\n end", "\x01\x1f",
                                 "中文 \"引号\"", "}],:{[", "back\\u0041slash"};
    for (const std::string& t : texts) {
        UserVariable v;
        v.Key = t;
        v.StrVar = t;
        const std::string json = Json::ToJson(v);
        // Line breaks must be written as escapes, because the reader drops raw ones from the text.
        EXPECT_EQ(json.find('\n'), std::string::npos);
        const auto back = Json::ToObject<UserVariable>(json);
        ASSERT_TRUE(back) << json;
        EXPECT_EQ(back->Key, t) << json;
        EXPECT_EQ(back->StrVar, std::optional<std::string>(t));
        // A member name ends at ":" and loses "{" and "}", so only such keys round trip.
        if (t.find_first_of(":{}") == std::string::npos) {
            std::map<std::string, std::string> m{{t, t}};
            EXPECT_EQ(Json::ToObject<decltype(m)>(Json::ToJson(m)), m) << Json::ToJson(m);
        }
    }
    EXPECT_EQ(Json::ToJson(std::string("a\"b\\c\n")), R"("a\"b\\c\n")");
    EXPECT_EQ(Json::ToJson(std::string("\x01")), R"("\u0001")");
    // Characters outside ASCII and the slash are written as they are, not as escapes.
    EXPECT_EQ(Json::ToJson(std::string("plain 中文 /")), "\"plain 中文 /\"");
}

TEST(JsonRead, RawLineBreaksAreRemovedBeforeReading) {
    const auto tree = Json::ToObject("{\"a\":\"x\r\n y\",\r\n \"b\":1}");
    ASSERT_TRUE(tree);
    // The blank that follows the line break is gone as well, even inside the quotes.
    EXPECT_EQ(tree->Get("a")->ToString(), "xy");
    EXPECT_EQ(tree->Get("b")->ToInt(), 1);
}

TEST(JsonRead, MappingDeeperThanTheLimitGivesNull) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += R"({"children":[)";
    // 200 records are 400 nested objects and arrays: beyond the reader's limit.
    EXPECT_FALSE(Json::ToObject<Tree>(text));
    std::string ok;
    // 120 records make 240 levels, which the limit allows. The text is never closed, and the
    // reader accepts that too.
    for (int i = 0; i < 120; ++i) ok += R"({"children":[)";
    const auto t = Json::ToObject<Tree>(ok);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->children.size(), 1u);

    // A tree built by hand can be deeper than text allows; mapping it stops.
    auto root = std::make_shared<JsonData>();
    root->SetType("object");
    JsonData* at = root.get();
    std::vector<JsonDataPtr> keep;
    for (int i = 0; i < 400; ++i) {
        auto arr = std::make_shared<JsonData>();
        auto child = std::make_shared<JsonData>();
        child->SetType("object");
        arr->SetValue(std::vector<JsonDataPtr>{child});
        // Stores the shared pointer to arr, which in turn holds child. This ownership keeps the
        // raw pointer at valid after the local pointers go out of scope.
        at->SetValue("children", arr);
        at = child.get();
    }
    // Too much depth gives an empty result, while a null node on the next line is an error and
    // throws.
    EXPECT_FALSE(Json::GetT<Tree>(root.get()));
    EXPECT_THROW(Json::GetT<Tree>(nullptr), std::invalid_argument);
}

TEST(JsonWrite, TreesAreWrittenByNodeType) {
    const std::string text = R"({"a":[1,"x",true,{"b":null}],"c":1.5,"d":"q\"uote"})";
    const auto tree = Json::ToObject(text);
    ASSERT_TRUE(tree);
    // Equality with the input shows that member order, the null member and the escaped quote all
    // come through reading and writing.
    EXPECT_EQ(Json::ToJson(tree), text);
    EXPECT_THROW(Json::ToJson(JsonDataPtr()), JsonMapError);
    JsonData odd;
    // A node whose type the writer does not know is written as empty text and does not throw.
    odd.SetType("something");
    EXPECT_EQ(Json::ToJson(odd), "");
}

}  // namespace
}  // namespace SerTest
