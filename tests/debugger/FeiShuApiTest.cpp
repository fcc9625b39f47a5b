// The chat-service client against a fake service (cpp-httplib on 127.0.0.1 at a
// free port) that records every request with its form fields and answers from a
// script per path: the exact bodies, the upload form and its one-entry archive,
// paging of the chat lookup, every failure reaching the error callback once, and
// no token, secret or webhook address in the log.
#include <gtest/gtest.h>
#include <httplib.h>

#include <boost/json.hpp>
#include <chrono>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/settings/FrameworkSettings.h"
#include "debugger/DebuggerTypes.h"
#include "debugger/feishu/FeiShuApi.h"
#include "debugger/feishu/FeishuSender.h"
#include "platform/Engine.h"
#include "platform/HttpTransport.h"
#include "platform/Log.h"
#include "platform/ZipArchive.h"
#include "tests/debugger/FakeChatService.h"
#include "tests/support/FrameworkTest.h"

namespace FeiShuApiTests {
namespace {

using namespace GameFramework;

using FeiShuFake::Answer;
using FeiShuFake::FakeChatService;
using FeiShuFake::Seen;
using FeiShuFake::Unzip;

class FeiShuApiTest : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        RegisterDebuggerTypes();
        Engine::HttpTransport::Install({});
        FrameworkSettings::Set(FeiShuApi::kBaseAddressSetting, fake.Base());
    }
    void TearDown() override {
        Engine::HttpTransport::Uninstall();
        FrameworkSettings::ResetForTests();
        FrameworkTest::TearDown();
    }
    FeiShuApi::TextCallback Ok() {
        return [this](const std::string& v) { events.push_back("ok:" + v); };
    }
    FeiShuApi::DoneCallback Done() {
        return [this] { events.push_back("ok"); };
    }
    FeiShuApi::TextCallback Err() {
        return [this](const std::string& e) { events.push_back("err:" + e); };
    }
    // Frames until a callback came (and a few more, to see that no second one does).
    bool Pump() {
        for (int i = 0; i < 3000 && events.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Engine::EngineLoop::Step();
        }
        for (int i = 0; i < 5; ++i) Engine::EngineLoop::Step();
        return !events.empty();
    }
    FakeChatService fake;
    std::vector<std::string> events;
};

TEST_F(FeiShuApiTest, TheTokenBodyIsExactAndNoSecretOrTokenIsLogged) {
    fake.Script(FeiShuApi::kTokenPath, {200, R"({"code":0,"msg":"ok","tenant_access_token":"t-MARKER","expire":7200})"});
    Engine::LogCapture log;
    FeiShuApi::RequestToken("cli_app", "SECRET-MARKER", Ok(), Err());
    ASSERT_TRUE(Pump());
    EXPECT_EQ(events, (std::vector<std::string>{"ok:t-MARKER"}));
    const auto seen = fake.SeenRequests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].target, FeiShuApi::kTokenPath);
    EXPECT_EQ(seen[0].body, R"({"app_id":"cli_app","app_secret":"SECRET-MARKER"})");
    EXPECT_EQ(seen[0].headers.at("content-type"), "application/json;charset=utf-8");
    EXPECT_EQ(seen[0].headers.count("authorization"), 0u);
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.find("MARKER"), std::string::npos) << line;
    }
}

TEST_F(FeiShuApiTest, UploadsSendTheFormWithAOneEntryArchive) {
    const std::string folder = persistentDir();
    std::filesystem::create_directories(folder);
    const std::string logs = "line one\n第二行\n";
    TestSupport::WriteFile(folder + "/Logs.txt", "\xEF\xBB\xBF" + logs);
    const struct {
        const char* name;
        bool text;
        std::string rename, fileName, entry, startLine;
    } cases[] = {
        {"file, no rename", false, "", "Logs.zip", "Logs.txt", "飞书：请求上传文件: Logs.zip"},
        {"file, renamed", false, "game_1.0_Logs", "game_1.0_Logs.zip", "Logs.txt", "飞书：请求上传文件: game_1.0_Logs.zip"},
        {"text", true, "game_1.0_Logs_12-25-16:00:00", "game_1.0_Logs_12-25-16:00:00.zip", "game_1.0_Logs_12-25-16:00:00.txt",
         "飞书：请求上传文本文件: game_1.0_Logs_12-25-16:00:00.txt,文件大小:"},
    };
    size_t requests = 0;
    for (const auto& c : cases) {
        events.clear();
        fake.Script(FeiShuApi::kFilesPath, {200, R"({"code":0,"msg":"ok","data":{"file_key":"file_v2_1"}})"});
        Engine::LogCapture log;
        if (c.text)
            FeiShuApi::RequestUploadTextFile("t-1", logs, c.rename, Ok(), Err());
        else
            FeiShuApi::RequestUploadFile("t-1", folder + "/Logs.txt", c.rename, Ok(), Err());
        ASSERT_TRUE(Pump()) << c.name;
        EXPECT_EQ(events, (std::vector<std::string>{"ok:file_v2_1"})) << c.name;
        const auto seen = fake.SeenRequests();
        ASSERT_EQ(seen.size(), ++requests) << c.name;
        const Seen& s = seen.back();
        EXPECT_EQ(s.target, FeiShuApi::kFilesPath);
        EXPECT_EQ(s.headers.at("authorization"), "Bearer t-1");
        EXPECT_EQ(s.fields.at("file_type"), "stream");
        EXPECT_EQ(s.fields.at("file_name"), c.fileName) << c.name;
        std::vector<std::string> names;
        EXPECT_EQ(Unzip(s.fields.at("file"), names), logs) << c.name;
        EXPECT_EQ(names, (std::vector<std::string>{c.entry})) << c.name;
        const auto lines = log.Lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.front().find(c.startLine), std::string::npos) << lines.front();
        if (c.text) {
            EXPECT_NE(lines.front().find(",压缩前大小:" + std::to_string(logs.size())), std::string::npos) << lines.front();
        }
        EXPECT_EQ(log.Count("返回: {\"code\":0"), 1u) << c.name;
    }
}

TEST_F(FeiShuApiTest, TheChatLookupPagesUntilTheNameIsFound) {
    const struct {
        const char* name;
        std::vector<std::string> pages;
        std::string expected;
        std::vector<std::string> targets;
    } cases[] = {
        {"on the second page",
         {R"({"code":0,"data":{"items":[{"chat_id":"oc_1","name":"other"}],"page_token":"p&2=x","has_more":true}})",
          R"({"code":0,"data":{"items":[{"chat_id":"oc_2","name":"testers"}],"page_token":"","has_more":false}})"},
         "ok:oc_2",
         {"/open-apis/im/v1/chats?page_size=20&", "/open-apis/im/v1/chats?page_size=20&page_token=p%262%3Dx&"}},
        {"the first of two equal names",
         {R"({"code":0,"data":{"items":[{"chat_id":"oc_a","name":"testers"},{"chat_id":"oc_b","name":"testers"}]}})"},
         "ok:oc_a",
         {"/open-apis/im/v1/chats?page_size=20&"}},
        {"not on the last page",
         {R"({"code":0,"data":{"items":[{"chat_id":"oc_1","name":"Testers"}],"page_token":"more","has_more":false}})"},
         "err:未找到指定群聊",
         {"/open-apis/im/v1/chats?page_size=20&"}},
        {"no list", {R"({"code":0})"}, "err:未找到指定群聊", {"/open-apis/im/v1/chats?page_size=20&"}},
    };
    size_t before = 0;
    for (const auto& c : cases) {
        events.clear();
        for (const auto& page : c.pages) fake.Script(FeiShuApi::kChatsPath, {200, page});
        FeiShuApi::RequestChatID("t-1", "testers", Ok(), Err());
        ASSERT_TRUE(Pump()) << c.name;
        EXPECT_EQ(events, (std::vector<std::string>{c.expected})) << c.name;
        const auto seen = fake.SeenRequests();
        std::vector<std::string> targets;
        for (size_t i = before; i < seen.size(); ++i) {
            targets.push_back(seen[i].target);
            EXPECT_EQ(seen[i].method, "GET");
            EXPECT_EQ(seen[i].headers.at("authorization"), "Bearer t-1");
        }
        EXPECT_EQ(targets, c.targets) << c.name;
        before = seen.size();
    }
}

TEST_F(FeiShuApiTest, EveryFailureReachesTheErrorCallbackOnce) {
    const std::string missing = persistentDir() + "/none/Logs.txt";
    const struct {
        const char* name;
        Answer answer;
        std::string base;  // empty: the fake
        bool emptyToken;
        bool missingFile;
        std::string error;  // what the error text starts with
        size_t requests;
    } cases[] = {
        {"a service code", {200, R"({"code":7,"msg":"x"})"}, "", false, false, "code:7,msg:x", 1},
        {"not JSON", {200, "<html>busy</html>"}, "", false, false, "the reply is not JSON", 1},
        {"not an object", {200, "[1,2]"}, "", false, false, "the reply is not a JSON object", 1},
        {"a server error", {500, R"({"code":0})"}, "", false, false, "HTTP/1.1 500 Internal Server Error", 1},
        {"an empty token", {}, "", true, false, "empty token", 0},
        {"a file that cannot be read", {}, "", false, true, "cannot open Logs.txt", 0},
        {"no base address", {}, "-", false, false, "the setting FeiShu.BaseAddress is empty", 0},
        {"plain http elsewhere", {}, "http://example.com", false, false, "the setting FeiShu.BaseAddress is refused", 0},
    };
    for (const auto& c : cases) {
        events.clear();
        const size_t before = fake.SeenRequests().size();
        FrameworkSettings::Set(FeiShuApi::kBaseAddressSetting, c.base.empty() ? fake.Base() : c.base == "-" ? "" : c.base);
        if (c.requests) fake.Script(FeiShuApi::kFilesPath, c.answer);
        if (c.missingFile)
            FeiShuApi::RequestUploadFile("t-1", missing, "", Ok(), Err());
        else
            FeiShuApi::RequestUploadTextFile(c.emptyToken ? "" : "t-1", "text", "x", Ok(), Err());
        ASSERT_TRUE(Pump()) << c.name;
        ASSERT_EQ(events.size(), 1u) << c.name;
        EXPECT_TRUE(events[0].starts_with("err:" + c.error)) << c.name << ": " << events[0];
        EXPECT_EQ(fake.SeenRequests().size() - before, c.requests) << c.name;
    }
}

TEST_F(FeiShuApiTest, MessagesCarryTheTextEscapedForBothLevels) {
    // A plain value gives the bodies character for character.
    EXPECT_EQ(FeiShuApi::TextMessageBody("oc_1", "hello"),
              R"({"receive_id": "oc_1","content": "{\"text\":\"hello\"}","msg_type": "text"})");
    EXPECT_EQ(FeiShuApi::FileMessageBody("oc_1", "file_v2_1"),
              R"({"receive_id": "oc_1","content": "{\"file_key\":\"file_v2_1\"}","msg_type": "file"})");
    EXPECT_EQ(FeiShuApi::RobotBody("hi"), R"({"content": "{\"text\":\"hi\"}","msg_type": "text"})");

    const std::string text = "[12:00] a  b\tc\nquote \" and back\\slash 日志";
    FeiShuApi::RequestSendChat_Text("t-1", "oc_1", text, Done(), Err());
    ASSERT_TRUE(Pump());
    EXPECT_EQ(events, (std::vector<std::string>{"ok"}));
    auto seen = fake.SeenRequests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].target, FeiShuApi::kMessagesPath);
    EXPECT_EQ(seen[0].headers.at("authorization"), "Bearer t-1");
    EXPECT_EQ(seen[0].headers.at("content-type"), "application/json;charset=utf-8");
    const boost::json::value outer = boost::json::parse(seen[0].body);
    EXPECT_EQ(outer.at("receive_id").as_string(), "oc_1");
    EXPECT_EQ(outer.at("msg_type").as_string(), "text");
    const boost::json::value inner = boost::json::parse(outer.at("content").as_string());
    EXPECT_EQ(inner.at("text").as_string(), text);

    // The robot post carries no bearer header, and its address stays out of the log.
    events.clear();
    Engine::LogCapture log;
    FeiShuApi::RequestFeishuRobot(fake.Base() + "/open-apis/bot/v2/hook/HOOK-MARKER", "hi", Done(), Err());
    ASSERT_TRUE(Pump());
    EXPECT_EQ(events, (std::vector<std::string>{"ok"}));
    seen = fake.SeenRequests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].target, "/open-apis/bot/v2/hook/HOOK-MARKER");
    EXPECT_EQ(seen[1].headers.count("authorization"), 0u);
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.find("HOOK-MARKER"), std::string::npos) << line;
    }
}

TEST_F(FeiShuApiTest, ARoutineStoppedBeforeItsReplyCallsNothing) {
    fake.Script(FeiShuApi::kTokenPath, {200, R"({"code":0,"tenant_access_token":"t"})", 300});
    FeiShuApi::RequestToken("a", "b", Ok(), Err());
    Engine::EngineLoop::Step();
    ASSERT_TRUE(FeishuSender::HasInstance());
    Engine::Object::Destroy(FeishuSender::Instance().gameObject());
    for (int i = 0; i < 500; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Engine::EngineLoop::Step();
    }
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(FeishuSender::HasInstance());
}

}  // namespace
}  // namespace FeiShuApiTests
