// The lenient reader and the node API.
#include <gtest/gtest.h>

#include <string>

#include "serialization/json/Json.h"
#include "serialization/json/JsonHelper.h"

using namespace GameFramework;

namespace {

// A compact text of a tree: numbers and texts by their ToString, nulls as ~.
std::string Dump(const JsonData* n) {
    // A null member and a text that gave no tree both print as ~, so the tables below cannot tell
    // them apart except by the braces around a member.
    if (!n) return "~";
    const std::string& t = n->Type();
    if (t == "object") {
        std::string s = "{";
        // Goes through the listed keys, so a member stored with Set, which lists no key, would not
        // show up here. Order in the output is the order of listing.
        for (const auto& k : *n->GetKeys()) s += k + "=" + Dump(n->Get(k)) + ";";
        return s + "}";
    }
    if (t == "array") {
        std::string s = "[";
        const auto list = n->GetList();
        for (const auto& e : *list) s += Dump(e.get()) + ";";
        return s + "]";
    }
    // The quotes tell the string '5' from the number 5. The content is not escaped, so a quote
    // inside it appears as it is.
    if (t == "string") return "'" + n->ToString() + "'";
    // Numbers and bools come out in the node's own text form: 1.5E+3 prints as 1500 and true as
    // True.
    return n->ToString();
}

// Calls the reader directly, so what it throws reaches the test; Json::ToObject gives null for
// such texts instead. The tree is a temporary that lives until Dump has returned its text.
std::string Parse(const std::string& text) {
    JsonHelper reader;
    return Dump(reader.GetJsonData(text).get());
}

// One row: the input text and the Dump output expected for it.
struct ReadCase {
    const char* text;
    const char* tree;
};

TEST(JsonReader, LenientTextsGiveTheseTrees) {
    // The less obvious rows: a repeated name keeps its place and takes the last value; braces
    // inside a name are dropped; null is kept as an object's member but skipped in an array; a "}"
    // inside an array is ignored; the words tru, fals and F all read as False. In {"a":},"b":2}
    // the first "}" closes the object, so b is never read.
    const ReadCase cases[] = {
        {"{}", "{}"},
        {"[]", "[]"},
        {"", "~"},
        {"x", "~"},
        {"\t{}", "~"},  // only blanks and line breaks are skipped before the value
        {"  \r\n{\"a\":1}", "{a=1;}"},
        {R"({"a":1,"a":2})", "{a=2;}"},
        {R"({ " a " : 1 })", "{a=1;}"},
        {R"({"a{b":1})", "{ab=1;}"},
        {R"({"a":1 "b":2})", "{a=1;b=2;}"},
        {R"({"a":1,})", "{a=1;}"},
        {R"({"a":null})", "{a=~;}"},
        {R"({"a":})", "{a=~;}"},
        {R"({"a":},"b":2})", "{a=~;}"},
        {"[1,null,2]", "[1;2;]"},
        {"[true ,True,tru]", "[False;True;False;]"},
        {"[TRUE,false,fals,F]", "[True;False;False;False;]"},
        {R"({"s":"x\y"})", "{s='x\\y';}"},
        {R"({"n":1.5E+3})", "{n=1500;}"},
        {R"({"n":-0.25})", "{n=-0.25;}"},
        {R"({"n": 7 })", "{n=7;}"},
        {R"({"a":1}garbage)", "{a=1;}"},
        {R"({"a":1)", "{a=1;}"},
        {R"([1,2)", "[1;2;]"},
        {R"({"s":"abc)", "{s='abc';}"},
        {"[1}]", "[1;]"},
        {"[}]", "[]"},
        {"[1}", "[1;]"},
        {R"({"a":[1,{"b":[]}],"c":{}})", "{a=[1;{b=[];};];c={};}"},
        {"{\"a\":\"x\ny\"}", "{a='xy';}"},
        {R"({"":1,"b":2})", "{}"},
        {R"({5:"x"})", "{5='x';}"},
        {"[NULL,nil,Null]", "[]"},
    };
    for (const auto& c : cases) EXPECT_EQ(Parse(c.text), c.tree) << "text: " << c.text;
}

// The reader walks characters: a text that ends in a character outside ASCII ends
// like one that ends in an ASCII character. A character outside the basic plane
// counts as its two 16-bit units, an ill-formed byte as one character.
TEST(JsonReader, TextsEndingInNonAsciiCharactersKeepWhatWasRead) {
    // A hex escape in a C++ literal swallows every hex digit after it, so the character that
    // follows one in these rows must not be 0-9 or a-f. The cut sequence has two bytes but gives
    // the result of one trailing character, not the error that two characters cause.
    const ReadCase cases[] = {
        {"{\"a\":1,\xC3\xA9", "{a=1;}"},             // é
        {"{\"b\":{}\xE4\xB8\xAD", "{b={};}"},          // 中
        {"{\"a\":1,x", "{a=1;}"},                      // the same with an ASCII letter
        {"{\"a\":1,\xE9", "{a=1;}"},                   // an ill-formed byte
        {"{\"a\":1,\xE4\xB8", "{a=1;}"},              // a cut sequence
        {"{\"\xC3\xA9\":\"\xE4\xB8\xAD\"}", "{\xC3\xA9='\xE4\xB8\xAD';}"},
        {"[\"\xF0\x9F\x98\x80\",\xF0\x9F\x98\x80]", "~"},  // an emoji word is no number
        {"{\xF0\x9F\x98\x80:1}", "{\xF0\x9F\x98\x80=1;}"},
    };
    for (const auto& c : cases) {
        std::string got;
        // Parse lets the reader's exceptions through; turning them into ~ allows the emoji word,
        // which is an error, to sit in the same table as the texts that parse.
        try {
            got = Parse(c.text);
        } catch (const std::exception&) {
            got = "~";
        }
        EXPECT_EQ(got, c.tree) << "text: " << c.text;
    }
    // Two units: after the first half of the emoji one more character is left, so
    // the member name is read and its missing value is an error.
    EXPECT_EQ(Json::ToObject("{\"a\":1,\xF0\x9F\x98\x80"), nullptr);
}

TEST(JsonReader, ReportsWhetherTheTopLevelValueWasClosed) {
    // What counts is the bracket that opened the top-level value. Text after it does not matter,
    // and closing an inner value is not enough: {"a":{"b":1} has one "}" and needs two.
    const std::pair<const char*, bool> cases[] = {
        {"{}", true},
        {"[]", true},
        {R"({"a":[1,{"b":2}]})", true},
        {R"({"a":1}garbage)", true},
        {R"({"a":1,})", true},
        {R"( [1,2] )", true},
        {R"({"a":1)", false},
        {R"({"a":[1,{"b":2}])", false},
        {R"({"a":[1,{"b":2})", false},
        {R"({"s":"abc)", false},
        {R"([1,2)", false},
        {R"({"a":{"b":1}})", true},
        {R"({"a":{"b":1})", false},
        {R"({"":1})", false},  // an empty member name ends the object early
        {"x", false},
    };
    for (const auto& [text, closed] : cases) {
        // The answer belongs to the reader that did the parse, so each row has its own reader and
        // asks it after GetJsonData.
        JsonHelper reader;
        (void)reader.GetJsonData(text);
        EXPECT_EQ(reader.ReachedClose(), closed) << text;
    }
}

TEST(JsonReader, BadNumberWordsAndTruncatedNamesAreErrors) {
    // The last ones fail after whole objects and arrays were read.
    const char* bad[] = {R"({"a":abc})", R"({"a":1.2.3})", R"({"a")", R"({"a":)", "[1e]", "[--1]", "[1e400]",
                         R"([Infinity])", R"([{"a":[1,{"c":2}]},{"b":x}])", R"({"a":{"b":[1]},"c":[{"d":1},y]})"};
    // Each text is checked both ways: the reader throws, while Json::ToObject turns the same
    // failure into null. The name without a value in {"a": is an error because the text ends
    // there; {"a":} in the first test gives a null member.
    for (const char* text : bad) {
        JsonHelper reader;
        EXPECT_ANY_THROW(reader.GetJsonData(text)) << text;
        EXPECT_EQ(Json::ToObject(text), nullptr) << text;
    }
}

TEST(JsonReader, EscapesAreDecodedAndOtherBackslashesStay) {
    const ReadCase cases[] = {
        {R"(["a\"b"])", "['a\"b';]"},
        {R"(["a\\b"])", "['a\\b';]"},
        {R"(["a\/b"])", "['a/b';]"},
        {R"(["\n\t\r"])", "['\n\t\r';]"},
        {R"(["\u0041\u00e9\u4e2d"])", "['Aé中';]"},
        {R"(["\ud83d\ude00"])", "['\xF0\x9F\x98\x80';]"},
        {R"(["\ud83dx"])", "['\xEF\xBF\xBDx';]"},
        {R"(["\u12"])", "['\\u12';]"},
        {R"(["\q"])", "['\\q';]"},
        {R"(["end\)", "['end\\';]"},
        {R"({"k\"ey":1})", "{k\"ey=1;}"},
    };
    for (const auto& c : cases) EXPECT_EQ(Parse(c.text), c.tree) << "text: " << c.text;
}

TEST(JsonReader, NestingDeeperThanTheLimitFailsTheParse) {
    // Builds balanced empty arrays: depth 2 gives [[]].
    const auto nested = [](int depth) {
        return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
    };
    // The limit is inclusive: MaxDepth levels parse and one more gives null.
    EXPECT_NE(Json::ToObject(nested(JsonHelper::MaxDepth)), nullptr);
    EXPECT_EQ(Json::ToObject(nested(JsonHelper::MaxDepth + 1)), nullptr);
    // Far deeper than any stack would take by recursion.
    EXPECT_EQ(Json::ToObject(std::string(1000000, '[')), nullptr);
    std::string objects;
    for (int i = 0; i < 300; ++i) objects += "{\"a\":";
    EXPECT_EQ(Json::ToObject(objects), nullptr);
}

TEST(JsonReader, NumberNodesKeepTheirSourceText) {
    // The integer is above 2^53 (9007199254740992), so a double cannot hold it exactly. ToString
    // shows 15 significant digits of it, while NumberText returns the digits as they were read.
    auto tree = Json::ToObject(R"({"big":12345678901234567,"f":2.5})");
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->Get("big")->ToString(), "1.23456789012346E+16");
    EXPECT_EQ(tree->Get("big")->NumberText(), "12345678901234567");
    // A fraction is refused, not cut to 2.
    EXPECT_THROW(tree->Get("f")->ToInt(), std::invalid_argument);
    EXPECT_FLOAT_EQ(tree->Get("f")->ToFloat(), 2.5f);
}

// A tree from the reader takes the node API's changes like a tree built by hand,
// and a node taken from it keeps the whole tree alive.
TEST(JsonData, ReaderTreesTakeChangesAndOutliveTheirRoot) {
    JsonDataPtr root = Json::ToObject(R"({"a":1,"b":[10,20,30],"n":null})");
    ASSERT_TRUE(root);
    // A member whose value is null is still listed and counted, although Get returns null for it
    // just as for an unknown key.
    EXPECT_EQ(*root->GetKeys(), (std::vector<std::string>{"a", "b", "n"}));
    EXPECT_EQ(root->Get("n"), nullptr);
    EXPECT_EQ(root->GetObjDict().size(), 3u);

    auto extra = std::make_shared<JsonData>();
    extra->SetValue(std::string("x"));
    root->SetValue("c", extra);
    // Set stores the member without listing its key. That is why the dictionary ends with five
    // entries (a, b, n, c, hidden) and GetKeys with four.
    root->Set("hidden", extra);
    root->SetValue("a", extra);  // replaces a, keeps its place
    EXPECT_EQ(*root->GetKeys(), (std::vector<std::string>{"a", "b", "n", "c"}));
    EXPECT_EQ(root->Get("a"), extra.get());
    EXPECT_EQ(root->Get("hidden"), extra.get());
    EXPECT_EQ(root->GetObjDict().size(), 5u);

    JsonData* list = root->Get("b");
    ASSERT_TRUE(list);
    list->SetValue(3, extra);  // an element added by hand after the read ones
    // Overwrites the slot with null and does not remove it, so the later elements keep their
    // indexes.
    list->SetValue(0, nullptr);
    // Count stays at the three elements that were read; the one added under key 3 is reachable
    // through Get but is not part of the list.
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(list->Get(3), extra.get());
    // An array node gives no keys, so the type is switched for a moment to see them, and must be
    // switched back before GetList.
    list->SetType("object");
    EXPECT_EQ(*list->GetKeys(), (std::vector<std::string>{"0", "1", "2", "3"}));
    list->SetType("array");

    // Copies the shared pointers out before the root is released. They are what keeps the nodes
    // usable after root.reset().
    std::vector<JsonDataPtr> elements = *list->GetList();
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[0], nullptr);
    root.reset();
    EXPECT_EQ(elements[1]->ToInt(), 20);  // still alive: it shares the tree
    EXPECT_EQ(elements[2]->ToString(), "30");
}

TEST(JsonData, SetValueForms) {
    // A new node has no type and converts to empty or zero values without throwing.
    JsonData node;
    EXPECT_EQ(node.Type(), "");
    EXPECT_EQ(node.ToString(), "");
    EXPECT_EQ(node.ToInt(), 0);
    EXPECT_FALSE(node.ToBool());

    // The same node is reused: each SetValue replaces the value and the type together.
    node.SetValue(true);
    EXPECT_EQ(node.Type(), "bool");
    EXPECT_EQ(node.ToString(), "True");
    node.SetValue(0.1f);
    EXPECT_EQ(node.Type(), "number");
    // The text is the short form of the float, not the digits of 0.1f widened to a double.
    EXPECT_EQ(node.ToString(), "0.1");
    node.SetValue(std::string("42"));
    EXPECT_EQ(node.Type(), "string");
    EXPECT_EQ(node.ToInt(), 42);
    // The cast gives the null pointer a text type, which is refused. A null list pointer is
    // accepted as an empty list, as the next test shows.
    EXPECT_THROW(node.SetValue(static_cast<const char*>(nullptr)), std::invalid_argument);
    EXPECT_THROW(node.SetValue(JsonValue()), std::invalid_argument);
}

TEST(JsonData, ListNodesAreKeyedByIndex) {
    std::vector<JsonDataPtr> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(std::make_shared<JsonData>());
        items.back()->SetValue(i * 10);
    }
    JsonData arr;
    arr.SetValue(items);
    EXPECT_EQ(arr.Type(), "array");
    EXPECT_EQ(arr.Count(), 3);
    EXPECT_EQ(arr.GetKeys(), nullptr);
    EXPECT_EQ(arr.Get(0), items[0].get());
    // The elements have integer keys, and the text "0" is a different key from the integer 0.
    EXPECT_EQ(arr.Get("0"), nullptr);
    arr.SetType("object");
    // Once the node counts as an object, its integer keys are listed as texts.
    EXPECT_EQ(*arr.GetKeys(), (std::vector<std::string>{"0", "1", "2"}));

    JsonData none;
    none.SetValue(static_cast<const std::vector<JsonDataPtr>*>(nullptr));
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(none.GetList()->size(), 0u);
}

TEST(JsonData, KeysListTextsInFirstInsertionOrderWithoutRepeats) {
    JsonData obj;
    obj.SetType("object");
    auto child = std::make_shared<JsonData>();
    obj.SetValue("b", child);
    // The integer 5 and the text "5" are two members but share one listed text. With b and hidden
    // that makes four entries in the dictionary and two listed keys.
    obj.SetValue(5, child);
    obj.SetValue("5", child);  // another key with the same text
    obj.SetValue("b", nullptr);
    obj.Set("hidden", child);  // the indexer's set does not list the key
    EXPECT_EQ(*obj.GetKeys(), (std::vector<std::string>{"b", "5"}));
    EXPECT_EQ(obj.Get("hidden"), child.get());
    EXPECT_EQ(obj.Get("b"), nullptr);
    EXPECT_EQ(obj.GetObjDict().size(), 4u);
    // An empty scalar cannot be a key.
    EXPECT_THROW(obj.SetValue(JsonScalar(), child), std::invalid_argument);
    // Listing a key later keeps the order of listing.
    obj.SetValue("hidden", child);
    EXPECT_EQ(obj.GetKeys()->back(), "hidden");
}

TEST(JsonData, ManyMembersAreFoundByIndex) {
    JsonData obj;
    obj.SetType("object");
    for (int i = 0; i < 100; ++i) {
        auto c = std::make_shared<JsonData>();
        c->SetValue(i);
        obj.SetValue("k" + std::to_string(i), c);
    }
    // Setting null keeps the key, so the count below is still 100.
    obj.SetValue("k7", nullptr);
    EXPECT_EQ(obj.GetKeys()->size(), 100u);
    EXPECT_EQ(obj.Get("k99")->ToInt(), 99);
    EXPECT_EQ(obj.Get("k7"), nullptr);
    // An integer argument is looked up as a key, not as a position, and no member here has an
    // integer key.
    EXPECT_EQ(obj.Get(99), nullptr);
}

TEST(JsonData, ArrayValueListsANodePerElement) {
    JsonData node;
    // The array holds plain scalars, not nodes; GetList supplies a node for each, typed after its
    // scalar.
    node.SetValue(JsonScalarArray{JsonScalar(1), JsonScalar(std::string("a")), JsonScalar(true)});
    EXPECT_EQ(node.Type(), "array");
    const auto list = node.GetList();
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[0]->Type(), "number");
    EXPECT_EQ((*list)[1]->ToString(), "a");
    EXPECT_EQ((*list)[2]->Type(), "bool");
    const auto v = node.ToValue();
    EXPECT_EQ(std::get<0>(v)->size(), 3u);
}

TEST(JsonTools, KindsOfTypes) {
    struct Plain {};
    EXPECT_STREQ(JsonTools::GetDataType<int32_t>(), "number");
    EXPECT_STREQ(JsonTools::GetDataType<int64_t>(), "number");
    EXPECT_STREQ(JsonTools::GetDataType<float>(), "number");
    EXPECT_STREQ(JsonTools::GetDataType<double>(), "number");
    // Of the integer types tried here, the 32-bit and 64-bit signed ones are numbers; int16_t and
    // uint32_t are "other".
    EXPECT_STREQ(JsonTools::GetDataType<int16_t>(), "other");
    EXPECT_STREQ(JsonTools::GetDataType<uint32_t>(), "other");
    EXPECT_STREQ(JsonTools::GetDataType<std::string>(), "string");
    EXPECT_STREQ(JsonTools::GetDataType<bool>(), "bool");
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_STREQ((JsonTools::GetDataType<std::map<int, std::string>>()), "dictionary");
    EXPECT_STREQ(JsonTools::GetDataType<std::vector<int>>(), "array");
    EXPECT_STREQ((JsonTools::GetDataType<std::array<int, 3>>()), "array");
    // An optional has the kind of the type it holds.
    EXPECT_STREQ(JsonTools::GetDataType<std::optional<std::string>>(), "string");
    EXPECT_STREQ(JsonTools::GetDataType<Plain>(), "other");
}

}  // namespace
