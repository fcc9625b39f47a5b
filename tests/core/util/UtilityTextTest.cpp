// The composite formatter and the text helpers of Utility::Text.
#include "core/util/UtilityText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/base/GameFrameworkException.h"
#include "platform/TypeRegistry.h"

namespace GameFramework {
namespace {

using Utility::Text;

struct Stamp {
    int day = 0;
    std::string ToString() const { return "day" + std::to_string(day); }
    std::string ToString(std::string_view format) const { return "day" + std::to_string(day) + "/" + std::string(format); }
};

// A value whose text form formats again on the same thread.
struct Nested {
    std::string ToString() const { return Text::Format("<{0}>", 7); }
};

enum class Colour { Red = 1, Green = 10 };
std::string ToString(Colour c) { return c == Colour::Red ? "Red" : "Green"; }

struct FormatCase {
    const char* name;
    std::string got;
    std::string expected;
};

TEST(UtilityTextFormat, FormatsValuesAndItems) {
    const int32_t minusOne = -1;
    const int64_t big = 1234567890123LL;
    const char* nullText = nullptr;
    std::optional<int> none;
    const FormatCase cases[] = {
        {"plain text", Text::Format("no items"), "no items"},
        {"indices in any order and repeated", Text::Format("{1}-{0}-{1}", "a", "b"), "b-a-b"},
        {"brace escapes", Text::Format("{{{0}}} }}{{", 5), "{5} }{"},
        {"bool", Text::Format("{0},{1}", true, false), "True,False"},
        {"float G7", Text::Format("{0}", 0.1f), "0.1"},
        {"double G15", Text::Format("{0}", 0.1), "0.1"},
        {"double exponent", Text::Format("{0}", 1e20), "1E+20"},
        {"float F2", Text::Format("{0:F2}", 3.14159f), "3.14"},
        {"double F0", Text::Format("{0:F0}", 2.75), "3"},
        {"int F2", Text::Format("{0:F2}", 7), "7.00"},
        {"hex x8 pads", Text::Format("{0:x8}", 255), "000000ff"},
        {"hex of a negative int is its 32 bits", Text::Format("{0:x8}", minusOne), "ffffffff"},
        {"hex upper", Text::Format("{0:X}", 48879), "BEEF"},
        {"hex of int64 keeps 64 bits", Text::Format("{0:x}", int64_t{-1}), "ffffffffffffffff"},
        {"decimal with minimum digits", Text::Format("{0:D5}", -42), "-00042"},
        {"grouped number", Text::Format("{0:N2}", 1234567.891), "1,234,567.89"},
        {"grouped integer", Text::Format("{0:N0}", big), "1,234,567,890,123"},
        {"percent", Text::Format("{0:P1}", 0.256), "25.6 %"},
        {"scientific", Text::Format("{0:E2}", 12345.0), "1.23E+004"},
        {"general with precision", Text::Format("{0:G3}", 12345.0), "1.23E+04"},
        {"round trip", Text::Format("{0:R}", 0.1f), "0.1"},
        {"right alignment", Text::Format("[{0,5}]", 42), "[   42]"},
        {"left alignment", Text::Format("[{0,-5}]", "ab"), "[ab   ]"},
        {"alignment with format", Text::Format("[{0,6:F1}]", 2.26), "[   2.3]"},
        {"null text prints empty", Text::Format("[{0}]", nullText), "[]"},
        {"nullptr prints empty", Text::Format("[{0}]", nullptr), "[]"},
        {"empty optional prints empty", Text::Format("[{0}]", none), "[]"},
        {"format reaches ToString(format)", Text::Format("{0:yyyy}", Stamp{3}), "day3/yyyy"},
        {"ToString without format", Text::Format("{0}", Stamp{4}), "day4"},
        {"enum by name, D gives the number", Text::Format("{0} {0:D}", Colour::Green), "Green 10"},
        {"format ignored for texts", Text::Format("{0:x8}", std::string("abc")), "abc"},
        {"NaN", Text::Format("{0:F2}", std::numeric_limits<double>::quiet_NaN()), "NaN"},
        {"nested formatting keeps the outer text", Text::Format("a{0}b{1}", Nested{}, 1), "a<7>b1"},
        {"Chinese text", Text::Format("随机次数[{0}]大于区间值[{1}]", 4, 3), "随机次数[4]大于区间值[3]"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
}

TEST(UtilityTextFormat, TextArrayOverloads) {
    const std::vector<std::string> args = {"x", "y"};
    EXPECT_EQ(Text::Format("{1}{0}", args), "yx");
    EXPECT_EQ(Text::Format("{0}", &args), "x");
    const std::vector<std::string>* missing = nullptr;
    try {
        Text::Format("{0}", missing);
        FAIL() << "no exception";
    } catch (const GameFrameworkException& e) {
        EXPECT_STREQ(e.what(), "Args is invalid.");
    }
    // The format is checked before the arguments.
    const char* nullFormat = nullptr;
    try {
        Text::Format(nullFormat, missing);
        FAIL() << "no exception";
    } catch (const GameFrameworkException& e) {
        EXPECT_STREQ(e.what(), "Format is invalid.");
    }
}

TEST(UtilityTextFormat, NullFormatIsAFrameworkError) {
    const char* nullFormat = nullptr;
    try {
        Text::Format(nullFormat, 1);
        FAIL() << "no exception";
    } catch (const GameFrameworkException& e) {
        EXPECT_STREQ(e.what(), "Format is invalid.");
    }
}

TEST(UtilityTextFormat, MalformedFormatsRaiseAndLeaveTheBuilderUsable) {
    const char* bad[] = {"{0", "{", "}", "a}b", "{x}", "{0,}", "{0:x{}", "{ 0}", "{1}", "{0:Q}", "{0:D2}"};
    for (const char* f : bad) {
        // Index 1 with one argument, Q unknown, D for a double: all invalid.
        EXPECT_THROW(Text::Format(f, 1.5), std::invalid_argument) << f;
    }
    EXPECT_EQ(Text::Format("{0}", 1), "1");
}

TEST(UtilityTextFormat, EachThreadHasItsOwnBuilder) {
    std::vector<std::string> results(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &results] {
            std::string last;
            for (int i = 0; i < 2000; ++i) last = Text::Format("thread {0} run {1}", t, i);
            results[static_cast<size_t>(t)] = last;
        });
    }
    for (auto& th : threads) th.join();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(results[static_cast<size_t>(t)], "thread " + std::to_string(t) + " run 1999");
}

TEST(UtilityText, SplitToLines) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n", {"a"}},
        {"a\n\nb", {"a", "", "b"}},
        {"\n", {""}},
        {"a\r\n\r\n", {"a", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(Text::SplitToLines(std::string_view(c.text)), c.lines) << c.text;
    const char* nullText = nullptr;
    EXPECT_TRUE(Text::SplitToLines(nullText).empty());
}

struct NamedThing {};

TEST(UtilityText, GetFullName) {
    Engine::TypeRegistry::Register<NamedThing>("GameFramework.NamedThing");
    EXPECT_EQ(Text::GetFullName<NamedThing>(""), "GameFramework.NamedThing");
    EXPECT_EQ(Text::GetFullName<NamedThing>("Pool"), "GameFramework.NamedThing.Pool");
    EXPECT_EQ(Text::GetFullName(std::type_index(typeid(NamedThing)), "x"), "GameFramework.NamedThing.x");
}

TEST(UtilityText, FieldNameForDisplay) {
    const std::pair<const char*, const char*> cases[] = {
        {"m_MaxHP", "Max HP"}, {"m_speed", "speed"},     {"", ""},
        {"moveSpeed", "move Speed"}, {"HPValue", "HP Value"}, {"m_", ""},
        {"  name", "name"},    {"am_Value", "am_ Value"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Text::FieldNameForDisplay(in), out) << in;
}

}  // namespace
}  // namespace GameFramework
