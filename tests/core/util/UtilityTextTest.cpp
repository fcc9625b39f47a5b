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

// The two overloads answer differently, which shows the one the formatter chose: an item with a
// format text gives "day3/yyyy", an item without gives "day4".
struct Stamp {
    int day = 0;
    std::string ToString() const { return "day" + std::to_string(day); }
    std::string ToString(std::string_view format) const { return "day" + std::to_string(day) + "/" + std::string(format); }
};

// A value whose text form formats again on the same thread.
struct Nested {
    // This runs while the outer Format call is still building its own text. The outer result has
    // to be "a<7>b1"; if the inner call cleared or shared the outer text, the leading "a" would be
    // lost or the pieces mixed.
    std::string ToString() const { return Text::Format("<{0}>", 7); }
};

enum class Colour { Red = 1, Green = 10 };
// The function stands in the same namespace as Colour, so argument-dependent lookup can find it.
// The formatter uses the name for a plain item, and the D format gives the underlying number, 10
// for Green.
std::string ToString(Colour c) { return c == Colour::Red ? "Red" : "Green"; }

// Each got is computed while the table is being built, before the first comparison. An exception
// from one entry therefore ends the whole test, while a wrong text is reported with its name and
// the other entries still run.
struct FormatCase {
    const char* name;
    std::string got;
    std::string expected;
};

TEST(UtilityTextFormat, FormatsValuesAndItems) {
    // The arguments have declared types because the width matters for hex: -1 as int32_t gives
    // eight f digits, as int64_t sixteen.
    const int32_t minusOne = -1;
    const int64_t big = 1234567890123LL;
    const char* nullText = nullptr;
    std::optional<int> none;
    // Doubled braces are read from the left: in "{{{0}}} }}{{" the first pair is a literal brace,
    // {0} is the item, and the remaining pairs are literal again, giving "{5} }{". D5 counts
    // digits without the sign, so -42 becomes -00042. E writes at least three exponent digits and
    // G at least two. Alignment is applied after the format, so 2.26 first becomes "2.3" and is
    // then padded to six.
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

// Midpoints round away from zero. Standard formats decide on the exact value of the
// double; custom formats on its first 15 significant digits (7 for a float).
TEST(UtilityTextFormat, MidpointsRoundAwayFromZero) {
    // The double nearest to 2.675 lies slightly below it, so F2 gives 2.67, while the custom
    // format first reads 15 digits, sees 2.675 and gives 2.68. The G15 case has 16 digits ending
    // in 5, so the last one is dropped and the one before rises to 1. A carry may add a digit:
    // 99.5 under "00" becomes 100, and grouping has to follow the rounding for 999.5 to give
    // "1,000".
    const FormatCase cases[] = {
        {"F0 of 2.5", Text::Format("{0:F0}", 2.5), "3"},
        {"F0 of -2.5", Text::Format("{0:F0}", -2.5), "-3"},
        {"F0 of 3.5", Text::Format("{0:F0}", 3.5), "4"},
        {"F2 of 0.125 (exact in binary)", Text::Format("{0:F2}", 0.125), "0.13"},
        {"N2 of 1.125", Text::Format("{0:N2}", 1.125), "1.13"},
        {"F1 of a float 0.25", Text::Format("{0:F1}", 0.25f), "0.3"},
        {"P0 of 0.125", Text::Format("{0:P0}", 0.125), "13 %"},
        {"E1 of 0.125", Text::Format("{0:E1}", 0.125), "1.3E-001"},
        {"E1 of the integer 125", Text::Format("{0:E1}", 125), "1.3E+002"},
        {"G2 of 0.125", Text::Format("{0:G2}", 0.125), "0.13"},
        {"G2 of the integer 125", Text::Format("{0:G2}", 125), "1.3E+02"},
        {"G15 midpoint", Text::Format("{0:G}", 1000000000000005.0), "1.00000000000001E+15"},
        {"default double text is G15", Text::Format("{0}", 1000000000000005.0), "1.00000000000001E+15"},
        {"F2 of 2.675 (stored below the midpoint)", Text::Format("{0:F2}", 2.675), "2.67"},
        {"F20 shows the exact value", Text::Format("{0:F20}", 0.1), "0.10000000000000000555"},
        {"custom 0.00 of 2.675 reads 15 digits", Text::Format("{0:0.00}", 2.675), "2.68"},
        {"custom 0.00 of 0.125", Text::Format("{0:0.00}", 0.125), "0.13"},
        {"custom many zeros of 0.1", Text::Format("{0:0.000000000000000000}", 0.1), "0.100000000000000000"},
        {"custom 0 of a float 0.5", Text::Format("{0:0}", 0.5f), "1"},
        {"custom 0 of -0.5", Text::Format("{0:0}", -0.5), "-1"},
        {"custom 0.0 of 0.05", Text::Format("{0:0.0}", 0.05), "0.1"},
        {"custom carry into a new digit", Text::Format("{0:00}", 99.5), "100"},
        {"custom group after a carry", Text::Format("{0:#,##0}", 999.5), "1,000"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
}

// A 0 placeholder writes a digit even when it is zero, while # leaves out zeros that carry no
// value, so 0.5 under "#.##" is ".5" and 0 is empty. Digits before the point are never cut off,
// however short the pattern is.
TEST(UtilityTextFormat, CustomNumericFormats) {
    // Commas right before the point or at the end scale the value: two of them turn 1234567890
    // into 1234.56789, shown as "1,235". Commas between digit placeholders turn on grouping. The
    // smallest int64 is a case of its own, because its magnitude of 2^63 does not fit int64. In
    // "0.0.0" the second point is dropped but the zero after it still counts as a decimal, so
    // 1.234 gives 1.23. In an exponent format the mantissa is rounded to the pattern: 0.000123456
    // is 1.23456E-4 and becomes 1.235E-4.
    const FormatCase cases[] = {
        {"zero placeholders pad", Text::Format("{0:00}", 7), "07"},
        {"decimals", Text::Format("{0:0.00}", 3.14159), "3.14"},
        {"minus before the padding", Text::Format("{0:000}", -5), "-005"},
        {"padding on both sides", Text::Format("{0:0000.00}", -12.3), "-0012.30"},
        {"digit placeholders drop zeros", Text::Format("{0:#.##}", 1.5), "1.5"},
        {"no integer zero without a 0", Text::Format("{0:#.##}", 0.5), ".5"},
        {"zero under # is empty", Text::Format("{0:#.##}", 0), ""},
        {"zero with a group pattern", Text::Format("{0:#,##0.00}", 0), "0.00"},
        {"groups", Text::Format("{0:#,##0.00}", 1234567.891), "1,234,567.89"},
        {"groups from a short pattern", Text::Format("{0:#,#}", 1234567), "1,234,567"},
        {"negative groups", Text::Format("{0:0,0}", -1234567), "-1,234,567"},
        {"smallest int64", Text::Format("{0:#,##0}", std::numeric_limits<int64_t>::min()), "-9,223,372,036,854,775,808"},
        {"largest uint64", Text::Format("{0:0}", std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
        {"commas at the end divide by 1000 each", Text::Format("{0:#,##0,,}", 1234567890), "1,235"},
        {"a comma before the point divides", Text::Format("{0:0,.0}", 12345), "12.3"},
        {"an integer scaled to zero has no minus", Text::Format("{0:0,}", -5), "0"},
        {"percent", Text::Format("{0:0.0%}", 0.256), "25.6%"},
        {"per mille", Text::Format("{0:0.0\u2030}", 0.0256), "25.6\u2030"},
        {"exponent with a sign", Text::Format("{0:0.00E+00}", 12345.0), "1.23E+04"},
        {"exponent, minus only", Text::Format("{0:0.###E-0}", 0.000123456), "1.235E-4"},
        {"exponent of zero", Text::Format("{0:0E+000}", 0), "0E+000"},
        {"negative mantissa and exponent", Text::Format("{0:0.0E+0}", -0.000015), "-1.5E-5"},
        {"only the first exponent counts", Text::Format("{0:0E0 E0}", 12), "1E1 E0"},
        {"E without a digit is text", Text::Format("{0:0E}", 12), "12E"},
        {"quoted literal", Text::Format("{0:'#'0}", 5), "#5"},
        {"escaped character", Text::Format("{0:\\#0}", 5), "#5"},
        {"quoted semicolon is no section", Text::Format("{0:\"a;b\"0}", 5), "a;b5"},
        {"other characters are text", Text::Format("{0:[0]}", 3), "[3]"},
        {"a second point is not written", Text::Format("{0:0.0.0}", 1.234), "1.23"},
        {"integer digits beyond the pattern", Text::Format("{0:00.00}", 1e20), "100000000000000000000.00"},
        {"a double has 15 digits", Text::Format("{0:0}", 123456789012345678.0), "123456789012346000"},
        {"a float has 7 digits", Text::Format("{0:0.000000}", 0.1f), "0.100000"},
        {"NaN", Text::Format("{0:0.00}", std::numeric_limits<double>::quiet_NaN()), "NaN"},
        {"negative infinity", Text::Format("{0:#}", -std::numeric_limits<double>::infinity()), "-Infinity"},
        {"with alignment", Text::Format("[{0,8:0.0}]", 2.25), "[     2.3]"},
    };
    // The name is printed with a failing case, since many of the expected texts look alike.
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
}

TEST(UtilityTextFormat, CustomFormatSections) {
    // Semicolons separate the sections for positive, negative and zero values. The negative
    // section gets the value without its sign, so the pattern supplies the parentheses itself. The
    // choice takes rounding into account: -0.001 at two decimals is zero, so it goes to the zero
    // section, or to the first section without a minus if there are only two. With a single
    // section the minus stays. An empty negative section falls back to the first one and a minus
    // is written.
    const FormatCase cases[] = {
        {"positive section", Text::Format("{0:0;(0)}", 5), "5"},
        {"negative section adds no minus", Text::Format("{0:0;(0)}", -5), "(5)"},
        {"zero section", Text::Format("{0:0;(0);zero}", 0), "zero"},
        {"rounded to zero takes the zero section", Text::Format("{0:0.00;(0.00);zero}", -0.001), "zero"},
        {"rounded to zero without one: the first, as zero", Text::Format("{0:0.00;(0.00)}", -0.001), "0.00"},
        {"one section keeps the minus, as F2 does", Text::Format("{0:0.00}", -0.001), "-0.00"},
        {"empty negative section: the first with a minus", Text::Format("{0:0;}", -5), "-5"},
        {"empty negative section, zero section used", Text::Format("{0:0;;z}", 0), "z"},
        {"empty negative section, negative value", Text::Format("{0:0;;z}", -5), "-5"},
        {"groups in the negative section", Text::Format("{0:#,##0.00;(#,##0.00)}", -1234.567), "(1,234.57)"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
}

// Widths count UTF-16 code units: a character outside the basic plane counts two.
TEST(UtilityTextFormat, AlignmentCountsUtf16Units) {
    // The emoji is one character and four UTF-8 bytes but two UTF-16 units, so a width of 4 adds
    // two spaces and a width of -3 adds one on the right. The Chinese character is a single unit
    // and gets three. A width of 2 is already filled by the emoji and adds nothing.
    EXPECT_EQ(Text::Format("[{0,4}]", "\U0001F600"), "[  \U0001F600]");
    EXPECT_EQ(Text::Format("[{0,-3}]", "\U0001F600"), "[\U0001F600 ]");
    EXPECT_EQ(Text::Format("[{0,4}]", "中"), "[   中]");
    EXPECT_EQ(Text::Format("[{0,2}]", "\U0001F600"), "[\U0001F600]");
}

TEST(UtilityTextFormat, TextArrayOverloads) {
    // A vector of strings supplies the items by index; it is not treated as one argument. The
    // pointer overload does the same, and a null pointer there raises a GameFrameworkException.
    const std::vector<std::string> args = {"x", "y"};
    EXPECT_EQ(Text::Format("{1}{0}", args), "yx");
    EXPECT_EQ(Text::Format("{0}", &args), "x");
    const std::vector<std::string>* missing = nullptr;
    try {
        Text::Format("{0}", missing);
        // This line is reached only when Format did not throw. FAIL then returns from the test at
        // once.
        FAIL() << "no exception";
    } catch (const GameFrameworkException& e) {
        EXPECT_STREQ(e.what(), "Args is invalid.");
    }
    // The format is checked before the arguments.
    const char* nullFormat = nullptr;
    // Both pointers are null here, so the message alone tells which check came first.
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
        // The same check has to hold for the overload that takes plain values, not only for the
        // one that takes an array.
        Text::Format(nullFormat, 1);
        FAIL() << "no exception";
    } catch (const GameFrameworkException& e) {
        EXPECT_STREQ(e.what(), "Format is invalid.");
    }
}

TEST(UtilityTextFormat, MalformedFormatsRaiseAndLeaveTheBuilderUsable) {
    // The list covers unclosed and stray braces, a missing or non-numeric index, a space before
    // the index, an alignment without a width and a brace inside a format. These raise
    // std::invalid_argument, whereas a null format raises GameFrameworkException.
    const char* bad[] = {"{0", "{", "}", "a}b", "{x}", "{0,}", "{0:x{}", "{ 0}", "{1}", "{0:Q}", "{0:D2}", "{0:F100}"};
    for (const char* f : bad) {
        // Index 1 with one argument, Q unknown, D for a double, a three-digit
        // precision: all invalid.
        EXPECT_THROW(Text::Format(f, 1.5), std::invalid_argument) << f;
    }
    // A rejected format may already have produced some text, such as the "a" of "a}b". The next
    // call must start empty, so the result has to be exactly "1".
    EXPECT_EQ(Text::Format("{0}", 1), "1");
}

TEST(UtilityTextFormat, EachThreadHasItsOwnBuilder) {
    // The vector has its final size before the threads start and each thread writes only its own
    // element, so no lock is needed and nothing moves in memory.
    std::vector<std::string> results(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The index t is captured by value, because the loop changes it while the threads are
        // running.
        threads.emplace_back([t, &results] {
            std::string last;
            for (int i = 0; i < 2000; ++i) last = Text::Format("thread {0} run {1}", t, i);
            results[static_cast<size_t>(t)] = last;
        });
    }
    // Joining comes before the results are read, so that the writes are finished and visible. A
    // std::thread destroyed while still joinable would end the program.
    for (auto& th : threads) th.join();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(results[static_cast<size_t>(t)], "thread " + std::to_string(t) + " run 1999");
}

TEST(UtilityText, SplitToLines) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    // A carriage return followed by a line feed is one break, and either of them alone is a break
    // too. A break closes a line and does not open another, so "a\n" gives one line and "\n" gives
    // one empty line, while empty text gives none.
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
    // The cast to string_view picks that overload. The null pointer below stays a const char*, as
    // building a string_view from null is undefined.
    for (const auto& c : cases) EXPECT_EQ(Text::SplitToLines(std::string_view(c.text)), c.lines) << c.text;
    const char* nullText = nullptr;
    EXPECT_TRUE(Text::SplitToLines(nullText).empty());
}

// The type needs no members, since it serves only as a key for the registered name.
struct NamedThing {};

TEST(UtilityText, GetFullName) {
    // Registration has to come first, because the full name is built from the registered text and
    // not from the C++ type name.
    Engine::TypeRegistry::Register<NamedThing>("GameFramework.NamedThing");
    // An empty name adds no dot. Otherwise the name follows the type name after a dot, and the
    // type_index overload gives the same form.
    EXPECT_EQ(Text::GetFullName<NamedThing>(""), "GameFramework.NamedThing");
    EXPECT_EQ(Text::GetFullName<NamedThing>("Pool"), "GameFramework.NamedThing.Pool");
    EXPECT_EQ(Text::GetFullName(std::type_index(typeid(NamedThing)), "x"), "GameFramework.NamedThing.x");
}

TEST(UtilityText, FieldNameForDisplay) {
    // The prefix m_ is removed only at the very start, so "am_Value" keeps it. A space goes before
    // a capital that follows a small letter, as in "Max HP", and before the last capital of a run
    // when a small letter comes next, as in "HP Value". Leading spaces are dropped, and the case
    // of the letters does not change, so "m_speed" stays "speed".
    const std::pair<const char*, const char*> cases[] = {
        {"m_MaxHP", "Max HP"}, {"m_speed", "speed"},     {"", ""},
        {"moveSpeed", "move Speed"}, {"HPValue", "HP Value"}, {"m_", ""},
        {"  name", "name"},    {"am_Value", "am_ Value"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Text::FieldNameForDisplay(in), out) << in;
}

}  // namespace
}  // namespace GameFramework
