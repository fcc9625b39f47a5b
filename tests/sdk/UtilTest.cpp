/*
 * Pins how raw callback text becomes typed values and what of it may reach the log. The parsers
 * answer with an optional, so unusable input shows as no value, while the payload reader falls
 * back to empty text, 0 or false. The log test sends marker strings through the same parsers and
 * searches the captured lines for them. The CDN and address checks are plain tables of input and
 * output.
 */
#include "sdk/Util.h"

#include <gtest/gtest.h>

#include "tests/sdk/SdkFixture.h"

using namespace GameFramework;

namespace {

class UtilTest : public SdkTest::SdkFixture {};

TEST_F(UtilTest, DataParseShapes) {
    struct Case {
        const char* text;
        bool isObject;
        size_t members;
    };
    // Only a complete JSON object counts: an array, a bare number, empty text and an object
    // followed by further text give no value. {} is different, a valid object with 0 members.
    for (const Case& c : {Case{"[1]", false, 0}, Case{"7", false, 0}, Case{"not json", false, 0}, Case{"{}", true, 0},
                          Case{R"({"a":1,"b":"x"})", true, 2}, Case{"", false, 0}, Case{R"({"a":1} trailing)", false, 0}}) {
        const auto parsed = Util::DataParse(c.text);
        EXPECT_EQ(parsed.has_value(), c.isObject) << c.text;
        if (parsed) {
            EXPECT_EQ(parsed->size(), c.members) << c.text;
        }
    }
    // A list keeps its length: the 5 is no object, but it holds its place as an empty entry at
    // index 1, so positions still match the payload.
    const auto list = Util::DataParses(R"([{"a":1}, 5])");
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 2u);
    EXPECT_TRUE((*list)[0].has_value());
    EXPECT_FALSE((*list)[1].has_value());
    EXPECT_FALSE(Util::DataParses(R"({"a":1})").has_value());
}

TEST_F(UtilTest, PayloadReaderTextIntegerBoolean) {
    const CallbackData d(R"({"s":"x","i":12,"t":true,"f":false,"n":null,"neg":"-3","big":"99999999999","b":" TrUe ","d":1.5,"huge":"99999999999999999999"})");
    struct Case {
        const char* key;
        std::string text;
        int32_t integer;
        int64_t longValue;
        bool boolean;
    };
    // Quoted numbers count as numbers: "neg" gives -3. "big" is beyond int32_t, so Int gives 0
    // while Long still holds it; "huge" is beyond int64_t too and both give 0. 1.5 is not rounded.
    // Bool ignores case and surrounding blanks, but takes the number 12 as false.
    for (const Case& c : {Case{"s", "x", 0, 0, false}, Case{"i", "12", 12, 12, false}, Case{"t", "True", 0, 0, true},
                          Case{"f", "False", 0, 0, false}, Case{"n", "", 0, 0, false}, Case{"missing", "", 0, 0, false},
                          Case{"neg", "-3", -3, -3, false}, Case{"big", "99999999999", 0, 99999999999, false},
                          Case{"b", " TrUe ", 0, 0, true}, Case{"d", "1.5", 0, 0, false},
                          Case{"huge", "99999999999999999999", 0, 0, false}}) {
        EXPECT_EQ(d.Text(c.key), c.text) << c.key;
        EXPECT_EQ(d.Int(c.key), c.integer) << c.key;
        EXPECT_EQ(d.Long(c.key), c.longValue) << c.key;
        EXPECT_EQ(d.Bool(c.key), c.boolean) << c.key;
        // Whether the text reads as an integer at all (an unreadable one is not 0).
        EXPECT_EQ(CallbackData::TryParseInt(d.Text(c.key)).has_value(), c.integer != 0 || c.text == "0") << c.key;
    }
    EXPECT_EQ(CallbackData::TryParseInt(" +0 "), 0);
    EXPECT_EQ(CallbackData::TryParseInt(""), std::nullopt);
    const CallbackData notObject("[1,2]");
    EXPECT_FALSE(notObject.IsObject());
    EXPECT_EQ(notObject.Text("0"), "");
}

TEST_F(UtilTest, UserInfoKeyValueForm) {
    // The first of two equal keys wins, so a is 1, and a key with nothing after its = stays, with
    // an empty value.
    const auto m = Util::DataParseUserInfo("{a=1, a=2, b=}");
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(*m, (std::map<std::string, std::string>{{"a", "1"}, {"b", ""}}));
    // Blanks are trimmed from the key but kept in the value, and a part without = is dropped.
    const auto blank = Util::DataParseUserInfo("{ c = 3,noequals}");
    ASSERT_TRUE(blank.has_value());
    EXPECT_EQ(*blank, (std::map<std::string, std::string>{{"c", " 3"}}));
    const auto nested = Util::DataParseUserInfo("{{userId=12, nickName=Ann}}");
    EXPECT_EQ(*nested, (std::map<std::string, std::string>{{"userId", "12"}, {"nickName", "Ann"}}));
}

TEST_F(UtilTest, CdnGroupByTeam) {
    struct Case {
        TeamType team;
        bool release;
        std::pair<std::string, std::string> group;
    };
    // Team2 puts test or release before /qvn where the other rows have Test or Release. A value
    // outside the enum, here 42, gets the app-3 group.
    const std::vector<Case> cases = {
        {TeamType::Team2, false, {"app-2", "test/qvn"}}, {TeamType::Team2, true, {"app-2", "release/qvn"}},
        {TeamType::Team3, true, {"app-3", "Release"}},   {TeamType::Team4, false, {"ravelt", "Test"}},
        {TeamType::Team5, true, {"app-qe", "Release"}},  {TeamType::Team6, false, {"app-lmo", "Test"}},
        {TeamType::Team_wb, true, {"app-wb", "Release"}}, {static_cast<TeamType>(42), false, {"app-3", "Test"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Util::GetCDNGroupURLByTeam(c.team, c.release), c.group);
}

TEST_F(UtilTest, PayloadLogLinesCarryNoSecrets) {
    Engine::LogCapture log;
    // The markers sit at the top level, in a nested object and inside an array, and 48213 is a
    // number instead of text. gameName is the control value: it must stay readable, or a log that
    // hides everything would pass.
    Util::DataParse(R"({"token":"MARK1","user":{"password":"MARK2","deep":[{"CdkCode":"MARK3"}]},"msg":"MARK4",)"
                    R"("unionPassword":"MARK5","deviceId":"MARK6","userInfo":"MARK7","gameName":"ok",)"
                    R"("userId":"MARK11","ids":[{"userId":48213}]})");
    Util::DataParses(R"([{"token":"MARK8"}])");
    Util::DataParse("MARK9 not json");
    Util::DataParseUserInfo("{password=MARK10}");
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.find("MARK"), std::string::npos) << line;
        EXPECT_EQ(line.find("48213"), std::string::npos) << line;
    }
    EXPECT_TRUE(log.Contains(R"("gameName":"ok")"));
    EXPECT_TRUE(log.Contains("\"token\":\"<redacted>\""));
    EXPECT_TRUE(log.Contains("\"userId\":\"<redacted>\""));
    // Text that is not JSON: its length alone, no digest (a digest of a short id
    // gives the id back).
    EXPECT_TRUE(log.Contains("get callback data: len=14"));
    EXPECT_FALSE(log.Contains("md5="));
}

TEST_F(UtilTest, LoggedAddressesLoseUserInformationAndQueryValues) {
    struct Case {
        const char* url;
        const char* logged;
    };
    // Query names survive with their = but without values: k=1&token=TOKEN1&flag becomes
    // k=&token=. A bare word such as flag goes, as it may be the value itself. User information is
    // cut up to the last @, so us@er:PA@SSWD@h leaves h.
    const Case cases[] = {
        {"https://user:PASSWD@h/x?token=TOKEN1", "https://h/x?token="},
        {"https://h:8080/a/b?k=1&token=TOKEN1&flag#section", "https://h:8080/a/b?k=&token=#"},
        {"https://h/cb#access_token=TOKEN1&state=s", "https://h/cb#access_token=&state="},
        {"https://h/x#frag?token=TOKEN1", "https://h/x#frag?token="},
        {"https://h/x?q=1?token=TOKEN1", "https://h/x?q="},
        {"https://h/x?TOKEN1", "https://h/x?"},
        {"https://h/x?a==TOKEN1&=TOKEN1&&", "https://h/x?a=&="},
        {"http://PASSWD@h", "http://h"},
        {"https://us@er:PA@SSWD@h/p", "https://h/p"},
        {"https://user:PASS/WD@h/p", "https://h/p"},  // an unescaped '/' in the password
        {"https:/user:PASSWD@h/x", "h/x"},
        {"user:PASSWD@h/x?t=TOKEN1", "h/x?t="},
        {"//user:PASSWD@h/x", "//h/x"},
        {"jar:file://user:PASSWD@h/base.apk!/a?k=TOKEN1", "jar:file://h/base.apk!/a?k="},
        {"file:///sdcard/x", "file:///sdcard/x"},
        {"https://h/p%40x?token=a%26b", "https://h/p%40x?token="},
        {"", ""},
        {"?", "?"},
        {"#", "#"},
        {"@@", ""},
        {"https://h/x", "https://h/x"},
    };
    for (const Case& c : cases) EXPECT_EQ(Util::RedactedUrl(c.url), c.logged) << c.url;
}

}  // namespace
