// StringTools: the regular-expression helpers, the placeholder filler, file-name
// parts, the numeric test, UTF-16 code values and the version comparison.
#include "core/util/StringTools.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/util/Regex.h"

namespace GameFramework {
namespace {

using Strings = std::vector<std::string>;
using OptStrings = std::optional<Strings>;

TEST(StringToolsTest, EmptyTextOrPatternGivesNull) {
    EXPECT_EQ(StringTools::Split("", ","), std::nullopt);
    EXPECT_EQ(StringTools::Split("a,b", ""), std::nullopt);  // never split into characters
    EXPECT_EQ(StringTools::Split2("a", ""), std::nullopt);
    EXPECT_EQ(StringTools::GetFirstMatch("", "a"), std::nullopt);
    EXPECT_EQ(StringTools::GetAllMatchs("abc", ""), std::nullopt);
    EXPECT_EQ(StringTools::GetAllMatchs2("", "a"), std::nullopt);
    EXPECT_EQ(StringTools::Replace("", "a", "b"), std::nullopt);
    EXPECT_EQ(StringTools::Replace("abc", "", "b"), std::nullopt);
    EXPECT_EQ(StringTools::Replace("abc", "b", ""), std::nullopt);
    EXPECT_EQ(StringTools::RemoveReturn(""), std::nullopt);
    EXPECT_EQ(StringTools::SplitStr("", ','), std::nullopt);
}

TEST(StringToolsTest, Split) {
    struct Case {
        const char* text;
        const char* pattern;
        Strings parts;
    };
    const Case cases[] = {
        {"a,b,,c", ",", {"a", "b", "", "c"}},
        {"a1b22c", "[0-9]+", {"a", "b", "c"}},
        {"abc", "x", {"abc"}},                     // no match: the whole text
        {"a-b_c", "(-)|(_)", {"a", "-", "b", "_", "c"}},  // captured groups included, unmatched ones left out
        {"1;2", "(;)", {"1", ";", "2"}},
        {",a,", ",", {"", "a", ""}},
        {"ab", "x*", {"", "a", "b", ""}},          // empty matches split between characters
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringTools::Split(c.text, c.pattern), OptStrings(c.parts)) << c.text << " / " << c.pattern;
        EXPECT_EQ(StringTools::Split2(c.text, c.pattern), OptStrings(c.parts)) << c.text << " / " << c.pattern;
    }
    EXPECT_EQ(StringTools::SplitStr("a,,b,", ','), OptStrings(Strings{"a", "", "b", ""}));
}

TEST(StringToolsTest, Matches) {
    EXPECT_EQ(StringTools::GetFirstMatch("key=value", "(?<==).+"), "value");
    EXPECT_EQ(StringTools::GetFirstMatch("abc", "x*"), std::nullopt);  // only the empty text matches
    EXPECT_EQ(StringTools::GetFirstMatch("abc", "z"), std::nullopt);
    EXPECT_EQ(StringTools::GetAllMatchs("a1b22c333", "[0-9]+"), OptStrings(Strings{"1", "22", "333"}));
    EXPECT_EQ(StringTools::GetAllMatchs("ab", "x*"), OptStrings(Strings{"", "", ""}));  // empty matches kept
    EXPECT_EQ(StringTools::GetAllMatchs("abc", "[0-9]"), std::nullopt);
    EXPECT_EQ(StringTools::GetAllMatchs2("x1y2", "\\d"), OptStrings(Strings{"1", "2"}));
    // "$" also matches before a final line break.
    EXPECT_EQ(StringTools::GetFirstMatch("line\n", "\\w+$"), "line");
    // Classes work on characters, not bytes.
    EXPECT_EQ(StringTools::GetAllMatchs("名字.数据", "[^\\.]+"), OptStrings(Strings{"名字", "数据"}));
}

TEST(StringToolsTest, Replace) {
    struct Case {
        const char* text;
        const char* pattern;
        const char* replacement;
        const char* expected;
    };
    const Case cases[] = {
        {"a1b2", "[0-9]", "#", "a#b#"},
        {"John Smith", "(\\w+) (\\w+)", "$2 $1", "Smith John"},
        {"ab", "(a)", "[$1$1]", "[aa]b"},
        {"ab", "a", "$$", "$b"},
        {"ab", "a", "<$&>", "<a>b"},
        {"ab", "(a)", "$2", "$2b"},          // no group 2: kept as text
        {"ab", "(a)", "${1}x", "axb"},
        {"ab", "(?<first>a)", "${first}!", "a!b"},
        {"abc", "b", "[$`|$']", "a[a|c]c"},
        {"abc", "zz", "y", "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringTools::Replace(c.text, c.pattern, c.replacement), c.expected) << c.text << " / " << c.pattern;
}

TEST(StringToolsTest, RemoveReturnAndPathFormat) {
    EXPECT_EQ(StringTools::RemoveReturn("a\r\nb\rc\nd\n\r"), "abcd");
    EXPECT_EQ(StringTools::ChangePathFormat("C:\\data\\file.txt"), "C:/data/file.txt");
}

TEST(StringToolsTest, FormatIsBoundedByThePlaceholderCount) {
    struct Case {
        const char* name;
        std::string got;
        const char* expected;
    };
    const Case cases[] = {
        {"fills in order", StringTools::Format("{0} and {1}", "a", "b"), "a and b"},
        {"no placeholders", StringTools::Format("plain", "a"), "plain"},
        {"two {0} and two args: {0} then {1} tried", StringTools::Format("{0}{0}", "x", "y"), "xx"},
        {"more placeholders than args", StringTools::Format("{0}{1}{2}", "a"), "a{1}{2}"},
        {"only {1}: index 0 alone is tried", StringTools::Format("{1}", "a", "b"), "{1}"},
        {"an argument's text is filled later", StringTools::Format("{0}{1}", "<{1}>", "z"), "<z>z"},
        {"values print as texts", StringTools::Format("{0}:{1}:{2}", 5, true, 1.5f), "5:True:1.5"},
        {"a null argument fills in empty", StringTools::Format("[{0}]", static_cast<const char*>(nullptr)), "[]"},
        {"{x} is no placeholder", StringTools::Format("{x}{0}", "a"), "{x}a"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
    EXPECT_EQ(StringTools::Format("{1}{0}", Strings{"a", "b"}), "ba");
}

TEST(StringToolsTest, FileNameParts) {
    struct Case {
        const char* name;
        std::optional<std::string> ex;
        std::string withoutEx;
    };
    const Case cases[] = {
        {"file.txt", "txt", "file"},
        {"archive.tar.gz", "gz", "archive.tar"},
        {"noext", std::nullopt, "noext"},
        {"ends.", std::nullopt, "ends"},
        {".hidden", "hidden", ".hidden"},  // the only point is the first character
        {"dir.v2/file", "v2/file", "dir"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringTools::GetExName(c.name), c.ex) << c.name;
        EXPECT_EQ(StringTools::RemoveExName(c.name), c.withoutEx) << c.name;
    }
}

TEST(StringToolsTest, IsNumber) {
    const std::pair<const char*, bool> cases[] = {
        {"12", true},  {"-12", true}, {"12.", true},  {"12.50", true}, {"0", true},
        {"+12", false}, {".5", false}, {"1e5", false}, {"", false},    {"1.2.3", false},
        {"-", false},   {"12a", false},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(StringTools::IsNumber(text), expected) << text;
}

TEST(StringToolsTest, SubstringIndexOf) {
    const std::string text = "a/b/c/d";
    struct Case {
        int index;
        const char* expected;
    };
    const Case cases[] = {{0, "a"}, {1, "a/b"}, {2, "a/b/c"}, {5, "a/b/c"}, {-1, "a/b/c/d"}};
    for (const auto& c : cases) EXPECT_EQ(StringTools::SubstringIndexOf(text, '/', c.index), c.expected) << c.index;
    EXPECT_EQ(StringTools::SubstringIndexOf(text, '#', 0), text);
}

TEST(StringToolsTest, UnicodeValues) {
    EXPECT_EQ(StringTools::String2Unicode(""), 0);
    EXPECT_EQ(StringTools::String2Unicode("A"), 65);
    EXPECT_EQ(StringTools::String2Unicode("中"), 0x4E2D);
    // "AB": bytes 41 00 42 00 -> 0x41 + 0x42 * 65536.
    EXPECT_EQ(StringTools::String2Unicode("AB"), 0x41 + 0x42 * 65536);
    // From the fifth byte on the weight is 2^31 - 1: "ABC" adds 0x43 * (2^31 - 1), wrapping.
    const uint32_t abc = 0x41u + 0x42u * 65536u + 0x43u * 0x7FFFFFFFu;
    EXPECT_EQ(StringTools::String2Unicode("ABC"), static_cast<int32_t>(abc));
    // A lone surrogate (encoded on its own) counts as U+FFFD; other bytes that are
    // not UTF-8 too.
    EXPECT_EQ(StringTools::String2Unicode("\xED\xA0\x80"), 65533);
    EXPECT_EQ(StringTools::String2Unicode("\xFF"), 65533);
    EXPECT_EQ(StringTools::String2Unicodes("\xED\xA0\x80" "A"), (std::vector<int32_t>{65533, 65}));
    EXPECT_EQ(StringTools::String2Unicodes("A中"), (std::vector<int32_t>{65, 0x4E2D}));
    // A character outside the basic plane is two units, each standing alone.
    EXPECT_EQ(StringTools::String2Unicodes("😀"), (std::vector<int32_t>{65533, 65533}));
}

TEST(StringToolsTest, VersionComparison) {
    struct Case {
        const char* first;
        const char* second;
        bool newer;
    };
    const Case cases[] = {
        {"1.10", "1.9", true},   // numbers, not texts
        {"1.9", "1.10", false},
        {"1.2", "1.2.0", false},
        {"1.2.0", "1.2", false},
        {"2.0", "", true},
        {"1.0", "1.0.1", false},
        {"1.0.1", "1.0", true},
        {"2", "1.9.9", true},
        {" 1 . 2", "1.1", true},  // white space around a part is allowed
        {"1.x", "2.0", false},    // decided before the bad part is reached
    };
    for (const auto& c : cases) EXPECT_EQ(StringTools::isNeedUpdata(c.first, c.second), c.newer) << c.first << " vs " << c.second;
    const std::pair<const char*, const char*> bad[] = {{"1.x", "1.0"}, {"1..2", "1.0.0"}, {"", "1"}, {"1.", "1.0"}};
    for (const auto& [a, b] : bad) EXPECT_THROW(StringTools::isNeedUpdata(a, b), std::invalid_argument) << a << " vs " << b;
    EXPECT_THROW(StringTools::isNeedUpdata("99999999999", "1"), std::out_of_range);
}

TEST(StringToolsTest, LookBehindOfAnyLength) {
    struct Case {
        const char* text;
        const char* pattern;
        std::optional<std::string> first;
    };
    const Case cases[] = {
        {"aab", "(?<=a+)b", "b"},
        {"cb", "(?<=a+)b", std::nullopt},
        {"aab", "(?<!a+)b", std::nullopt},
        {"cb", "(?<!a+)b", "b"},
        {"b", "(?<!a+)b", "b"},                       // nothing before the position
        {"aab", "(?<=^a+)a", "a"},                    // the group may end inside a run
        {"xaab", "(?<=^a+)b", std::nullopt},          // "^" is the start of the whole text
        {"AAb", "(?i)(?<=a+)b", "b"},                 // the options in force apply inside
        {"AAb", "(?i:(?<=a+))b", "b"},
        {"AAb", "(?<=a+)b", std::nullopt},
        {"x a b", "(?x) (?<= a \\s+ ) b", "b"},
        {"xbcb", "(?<=a|bcd*)b", "b"},
        {"a1b", "(?<=(?<=a)\\d+)b", "b"},             // nested look-behind
        {"c1b", "(?<=(?<=a)\\d+)b", std::nullopt},
        {"(ab", "(?<=[)(]a*)b", "b"},                 // brackets in a class are no group
        {"key12=value", "(?<=key\\d*=).+", "value"},
        {"xb", "(?<=a+)b|(?<=x+)b", "b"},             // each branch tests its own
        {"aaa", "a+(?<=^a{1,2})", "aa"},              // tested where the repeat gives back
        {"aac", "(?<=a+\\b)c", std::nullopt},         // "\b" sees the text after the position
        {"aa c", "(?<=a+\\b)\\s", " "},
        {"aab", "(?<=a+(?=b))b", "b"},
        {"/data/a.tar.gz", "(?<=/[^/]+.)[^/.]+$", "gz"},
    };
    for (const auto& c : cases) EXPECT_EQ(StringTools::GetFirstMatch(c.text, c.pattern), c.first) << c.text << " / " << c.pattern;
    EXPECT_EQ(StringTools::GetAllMatchs("1a22a333a", "(?<=\\d+)a"), OptStrings(Strings{"a", "a", "a"}));
    EXPECT_EQ(StringTools::Replace("名字a数据b", "(?<=\\p{Han}+)[ab]", "!"), "名字!数据!");
    // Groups inside such a group read as unmatched; the groups after it keep their numbers.
    EXPECT_EQ(StringTools::Replace("aab", "(?<=(a+))(b)", "[$1|$2]"), "aa[|b]");
    EXPECT_EQ(StringTools::Replace("aab", "(?<=(?<run>a+))(?<last>b)", "[${last}]"), "aa[b]");
}

TEST(StringToolsTest, RejectedPatternsRaiseNamingThePattern) {
    const char* bad[] = {
        "(unclosed",
        "(?<=a+",
        "(a)(?<=\\1+)b",  // a back reference of no fixed length
        "(?<=a+)\\2",
    };
    for (const char* pattern : bad) {
        try {
            StringTools::GetFirstMatch("aab", pattern);
            ADD_FAILURE() << "no exception for " << pattern;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("'") + pattern + "'"), std::string::npos) << e.what();
        }
    }
}

TEST(StringToolsTest, InstanceIsOneObject) { EXPECT_EQ(&StringTools::Instance(), &StringTools::Instance()); }

}  // namespace
}  // namespace GameFramework
