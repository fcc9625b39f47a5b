// The batch writer: escapes, malformed UTF-8 as U+FFFD, the cut on a character
// boundary, and a batch read back by a strict parser with its keys in order.
#include "net/remotelog/Message.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/JsonUtility.h"

namespace RemoteLogMessageTests {

using namespace GameFramework;
using ordered = nlohmann::ordered_json;

const std::string kFFFD = "\xEF\xBF\xBD";

TEST(RemoteLogMessageTest, TextsAreEscapedAndMalformedBytesReplaced) {
    struct Case {
        std::string text;
        std::string json;  // between the quotes
    };
    const std::vector<Case> cases = {
        {"plain text", "plain text"},
        {"say \"hi\" \\ back", "say \\\"hi\\\" \\\\ back"},
        {"a\nb\r\tc\b\f", "a\\nb\\r\\tc\\b\\f"},
        {std::string("\x01\x1f\x00z", 4), "\\u0001\\u001f\\u0000z"},
        {"\x7f/", "\x7f/"},
        {"中文 😀", "中文 😀"},
        {"\xff", kFFFD},
        {"a\xe4\xb8", "a" + kFFFD},                      // cut short at the end: one
        {"\xe4\xb8" "a", kFFFD + "a"},                    // cut short before a letter
        {"\xc0\xaf", kFFFD + kFFFD},                      // an overlong form
        {"\xed\xa0\x80", kFFFD + kFFFD + kFFFD},          // a surrogate
        {"\xf4\x90\x80\x80", kFFFD + kFFFD + kFFFD + kFFFD},  // above U+10FFFF
        {"\xf0\x9f\x98", kFFFD},                          // a 4-byte form cut short
        {"\x80\x80" "ok", kFFFD + kFFFD + "ok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string out;
        RemoteLogText::AppendJsonString(out, c.text);
        EXPECT_EQ(out, "\"" + c.json + "\"");
        // Every result is a JSON string in UTF-8.
        const ordered parsed = ordered::parse(out);
        EXPECT_EQ(parsed.get<std::string>(), RemoteLogText::ValidUtf8(c.text));
    }
}

TEST(RemoteLogMessageTest, CutsFallOnCharacterBoundaries) {
    struct Case {
        std::string text;
        size_t max;
        size_t kept;
    };
    const std::vector<Case> cases = {
        {"abc", 5, 3},
        {"abcdef", 4, 4},
        {"a中", 2, 1},  // 中 is 3 bytes: it goes whole
        {"a中", 3, 1},
        {"a中", 4, 4},
        {"a😀", 4, 1},
        {"a😀", 5, 5},
        {"ab中", 2, 2},  // the cut falls before the character
        {"\xff\xff\xff", 2, 2},
        {"a\x80\x80\x80\x80", 3, 3},  // stray continuation bytes are characters of their own
        {"\xe4\xb8\xe4\xb8\xad", 4, 2},  // two malformed bytes, then 中 that would pass the limit
        {"\xe4\xb8\xad\xad", 3, 3},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " " + std::to_string(c.max));
        EXPECT_EQ(RemoteLogText::CharBoundaryPrefix(c.text, c.max), c.kept);
    }
}

Message Sample() {
    Message m;
    m.uuid = "0123456789abcdef0123456789abcdef1700000000123";
    m.data.push_back({"2026-12-31 13:00:00", "1.2.3", "com.vantor", "", "Vantor:Error \"quoted\"\n\t\x02\n", "zel", 1});
    m.data.push_back({"2026-12-31 13:00:01", "1.2.3", "com.vantor", "dev", "Vantor:Log 中文\\\n\n", "zel", 2});
    return m;
}

TEST(RemoteLogMessageTest, ABatchHasTheRecordWritersBytesAndItsKeysInOrder) {
    const Message m = Sample();
    const std::string text = m.ToJson();
    // Valid texts: the engine's record writer gives the same bytes.
    EXPECT_EQ(text, Engine::JsonUtility::ToJson(m));
    const ordered tree = ordered::parse(text);
    std::vector<std::string> keys;
    for (const auto& [k, v] : tree.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"uuid", "data"}));
    ASSERT_EQ(tree["data"].size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const ordered& line = tree["data"][i];
        keys.clear();
        for (const auto& [k, v] : line.items()) keys.push_back(k);
        EXPECT_EQ(keys, (std::vector<std::string>{"time", "appver", "pkg", "dev_id", "message", "zel_id", "seq"}));
        EXPECT_TRUE(line["seq"].is_number_integer());
        EXPECT_EQ(line["message"].get<std::string>(), m.data[i].message);
    }
    // And reads back into the same records.
    const auto back = Engine::JsonUtility::FromJson<Message>(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->uuid, m.uuid);
    EXPECT_EQ(back->data[1].dev_id, "dev");
    EXPECT_EQ(back->data[1].seq, 2);

    Message empty;
    EXPECT_EQ(empty.ToJson(), R"({"uuid":"","data":[]})");
    Message disposed = Sample();
    disposed.Dispose();
    EXPECT_TRUE(disposed.uuid.empty());
    EXPECT_TRUE(disposed.data.empty());
}

TEST(RemoteLogMessageTest, MalformedBytesInAnyFieldStillGiveValidJson) {
    Message m = Sample();
    m.uuid += "\xff";
    m.data[0].appver = "1.\xc3";
    m.data[0].pkg = "com.\xe4\xb8";
    m.data[1].dev_id = "d\x80";
    m.data[1].zel_id = "\xf5z";
    m.data[1].message = "Vantor:Log \xe4\xb8\xad\xe4\n";
    const ordered tree = ordered::parse(m.ToJson());  // throws on malformed UTF-8
    EXPECT_EQ(tree["uuid"].get<std::string>(), "0123456789abcdef0123456789abcdef1700000000123" + kFFFD);
    EXPECT_EQ(tree["data"][0]["appver"].get<std::string>(), "1." + kFFFD);
    EXPECT_EQ(tree["data"][0]["pkg"].get<std::string>(), "com." + kFFFD);
    EXPECT_EQ(tree["data"][1]["dev_id"].get<std::string>(), "d" + kFFFD);
    EXPECT_EQ(tree["data"][1]["zel_id"].get<std::string>(), kFFFD + "z");
    EXPECT_EQ(tree["data"][1]["message"].get<std::string>(), "Vantor:Log 中" + kFFFD + "\n");
}

}  // namespace RemoteLogMessageTests
