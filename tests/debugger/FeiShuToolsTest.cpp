// The log upload's entry and commands against the fake chat service: the guards, a
// token for every send, the copied line arriving as copied under its header line,
// the saved export arriving as a one-entry archive under the upload name, and each
// failure ending in one warning and one toast.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <filesystem>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "core/settings/FrameworkSettings.h"
#include "debugger/DebuggerTypes.h"
#include "debugger/Encryption.h"
#include "debugger/feishu/FeiShuApi.h"
#include "debugger/feishu/FeiShuOrders.h"
#include "debugger/feishu/FeiShuTools.h"
#include "platform/AndroidLibrary.h"
#include "platform/Engine.h"
#include "platform/HttpTransport.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "tests/debugger/FakeChatService.h"
#include "tests/support/FrameworkTest.h"

namespace FeiShuToolsTests {
namespace {

using namespace GameFramework;
using FeiShuFake::Answer;
using FeiShuFake::FakeChatService;
using FeiShuFake::Seen;

constexpr const char* kTokenReply = R"({"code":0,"msg":"ok","tenant_access_token":"t-TOKENMARK","expire":7200})";
constexpr const char* kFileReply = R"({"code":0,"msg":"ok","data":{"file_key":"file_v2_9"}})";

class FeiShuToolsTest : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        if (!CLog::IsShowLog()) CLog::SetIsShowLog(true);
        CLog::ActiveLogTag(static_cast<LogTAG>(-1));
        RegisterDebuggerTypes();
        Engine::HttpTransport::Install({});
        FeiShuTools::ResetForTests();
    }
    void TearDown() override {
        Engine::HttpTransport::Uninstall();
        FrameworkSettings::ResetForTests();
        FeiShuTools::ResetForTests();
        Engine::Clock::UseSystemClock();
        FrameworkTest::TearDown();
    }
    // The SDK layer over the stand-in library, which names the version "1.0.0".
    void StartSdk() {
        StartSdkLayer();
        Engine::AndroidLibrary::Answer("getVersionName", Engine::AndroidText("1.0.0"));
    }
    // The service's address and credentials set; the chat id stored enciphered.
    void Configure(const std::string& secret = "APPSECRETMARK") {
        FrameworkSettings::Set(FeiShuApi::kBaseAddressSetting, fake.Base());
        FrameworkSettings::Set(FeiShuTools::kAppIdSetting, "cli_3f9e0c21d7b4a865");
        FrameworkSettings::Set(FeiShuTools::kAppSecretSetting, Encryption::Encrypt(secret));
        FeiShuTools::Init(Encryption::Encrypt("oc_CHATMARK"));
    }
    // Frames until the fake has seen that many requests and the chain has settled.
    void Pump(size_t requests) {
        for (int i = 0; i < 3000 && fake.SeenRequests().size() < requests; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Engine::EngineLoop::Step(0.0f);  // the set clock stays where it was
        }
        // Let the last reply come back through its callback.
        for (int i = 0; i < 200; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Engine::EngineLoop::Step(0.0f);  // the set clock stays where it was
        }
    }
    // The framework log's own lines of exactly this text (the SDK's toast call logs it too).
    static size_t Logged(const Engine::LogCapture& log, const std::string& text) {
        size_t n = 0;
        const std::string tail = "</color>" + text;
        for (const auto& line : log.Lines())
            n += line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
        return n;
    }
    static void ExpectNoSecretIn(const Engine::LogCapture& log) {
        for (const auto& line : log.Lines()) {
            for (const char* marker : {"TOKENMARK", "APPSECRETMARK", "CHATMARK"})
                EXPECT_EQ(line.find(marker), std::string::npos) << line;
        }
    }
    // The text of a message body's content after both JSON levels are read.
    static std::string MessageText(const std::string& body) {
        const auto outer = boost::json::parse(body).as_object();
        const auto inner = boost::json::parse(outer.at("content").as_string()).as_object();
        return std::string(inner.at("text").as_string());
    }

    FakeChatService fake;
};

TEST_F(FeiShuToolsTest, BothSendsStopAtTheirGuardAndSendNothing) {
    const struct {
        const char* name;
        bool chatId, base, appId, secret;
        std::string line;
    } cases[] = {
        {"no chat id", false, true, true, true, "飞书群ID未设置，无法推送"},
        {"no address", true, false, true, true, "飞书应用未配置，无法推送：FeiShu.BaseAddress"},
        {"no app id", true, true, false, true, "飞书应用未配置，无法推送：FeiShu.AppId"},
        {"no secret", true, true, true, false, "飞书应用未配置，无法推送：FeiShu.AppSecret"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameworkSettings::ResetForTests();
        FrameworkSettings::Set(FeiShuApi::kBaseAddressSetting, c.base ? fake.Base() : "");
        FrameworkSettings::Set(FeiShuTools::kAppIdSetting, c.appId ? "cli_x" : "");
        FrameworkSettings::Set(FeiShuTools::kAppSecretSetting, c.secret ? Encryption::Encrypt("s") : "");
        Engine::LogCapture log;
        FeiShuTools::Init(c.chatId ? Encryption::Encrypt("oc_1") : "");
        EXPECT_EQ(log.Count(std::string("初始化飞书群ID: isNullOrEmpty=") + (c.chatId ? "False" : "True")), 1u);
        FeiShuTools::SendLogsFileToFeishu("/data/Logs.txt", "Log\nline\n\n");
        FeiShuTools::SendLogsTextToFeishu("line");
        Pump(0);
        EXPECT_EQ(log.Count(c.line), 2u);
        EXPECT_TRUE(fake.SeenRequests().empty());
        EXPECT_TRUE(toasts.shown().empty());
    }
}

TEST_F(FeiShuToolsTest, ACopiedLineArrivesAsCopiedUnderItsHeaderLine) {
    StartSdk();
    AppSetting::SetMineGameName("puzzle");
    Configure();
    const std::string copied = "NullReferenceException: Object \"x\" isn't set\tat C:\\game\\a.cs\r\n  at Foo.Bar () [0x0001]";
    for (int i = 0; i < 2; ++i) {
        fake.Script(FeiShuApi::kTokenPath, {200, kTokenReply});
    }
    Engine::LogCapture log;
    FeiShuTools::SendLogsTextToFeishu(copied);
    FeiShuTools::SendLogsTextToFeishu("second");
    Pump(4);
    const auto seen = fake.SeenRequests();
    ASSERT_EQ(seen.size(), 4u);
    std::vector<std::string> texts;
    size_t tokens = 0;
    for (const Seen& s : seen) {
        if (s.target == FeiShuApi::kTokenPath) {
            ++tokens;
            EXPECT_EQ(s.body, R"({"app_id":"cli_3f9e0c21d7b4a865","app_secret":"APPSECRETMARK"})");
            continue;
        }
        EXPECT_EQ(s.target, FeiShuApi::kMessagesPath);
        EXPECT_EQ(s.headers.at("authorization"), "Bearer t-TOKENMARK");
        EXPECT_EQ(boost::json::parse(s.body).as_object().at("receive_id").as_string(), "oc_CHATMARK");
        texts.push_back(MessageText(s.body));
    }
    EXPECT_EQ(tokens, 2u);  // one token for each send
    ASSERT_EQ(texts.size(), 2u);
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts[0], "【puzzle】1.0.0 推送单条信息\n" + copied);
    EXPECT_EQ(texts[1], "【puzzle】1.0.0 推送单条信息\nsecond");
    EXPECT_EQ(log.Count("发送消息成功"), 2u);
    EXPECT_TRUE(toasts.shown().empty());
    ExpectNoSecretIn(log);
}

TEST_F(FeiShuToolsTest, ASaveSendsTheExportAsAnArchiveUnderTheUploadName) {
    const struct {
        const char* name;
        bool sdk;
        std::string fileName, entry, header;
    } cases[] = {
        {"with the SDK", true, "puzzle_1.0.0_Logs_12-25-16:05:09.zip", "puzzle_1.0.0_Logs_12-25-16:05:09.txt",
         "【puzzle】1.0.0 推送单条信息\nx"},
        {"SDK off: no version", false, "puzzle__Logs_12-25-16:05:09.zip", "puzzle__Logs_12-25-16:05:09.txt",
         "【puzzle】 推送单条信息\nx"},
    };
    const std::string exported = "Log 1\n第二行 \"q\"\n\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.Clear();
        if (c.sdk) StartSdk();
        AppSetting::IsIgnoreSDK = !c.sdk;
        AppSetting::SetMineGameName("puzzle");
        Configure();
        Engine::Clock::SetLocalNow({2026, 12, 25, 16, 5, 9, 0, 5});
        fake.Script(FeiShuApi::kTokenPath, {200, kTokenReply});
        fake.Script(FeiShuApi::kFilesPath, {200, kFileReply});
        Engine::LogCapture log;
        FeiShuTools::SendLogsFileToFeishu("/not/read/Logs.txt", exported);
        Pump(3);
        const auto seen = fake.SeenRequests();
        ASSERT_EQ(seen.size(), 3u);
        EXPECT_EQ(seen[0].target, FeiShuApi::kTokenPath);
        EXPECT_EQ(seen[1].target, FeiShuApi::kFilesPath);
        EXPECT_EQ(seen[1].fields.at("file_name"), c.fileName);
        std::vector<std::string> names;
        EXPECT_EQ(FeiShuFake::Unzip(seen[1].fields.at("file"), names), exported);
        EXPECT_EQ(names, (std::vector<std::string>{c.entry}));
        EXPECT_EQ(seen[2].target, FeiShuApi::kMessagesPath);
        const auto body = boost::json::parse(seen[2].body).as_object();
        EXPECT_EQ(body.at("msg_type").as_string(), "file");
        EXPECT_NE(seen[2].body.find("file_v2_9"), std::string::npos) << seen[2].body;
        EXPECT_EQ(Logged(log, "日志文本文件发送到飞书群发送成功"), 1u);
        if (c.sdk) {
            EXPECT_EQ(toasts.shown(), (std::vector<std::string>{"日志文本文件发送到飞书群发送成功"}));
        }
        EXPECT_EQ(FeiShuOrderSendLogMsgToChat::Message("x"), c.header);
        ExpectNoSecretIn(log);
    }
}

TEST_F(FeiShuToolsTest, AFailingStepWarnsAndToastsOnceAndStopsTheChain) {
    const struct {
        const char* name;
        Answer token, upload;
        std::string error;
        size_t requests;
    } cases[] = {
        {"token refused", {200, R"({"code":10014,"msg":"app secret invalid"})"}, {}, "code:10014,msg:app secret invalid", 1},
        {"token 500", {500, "oops"}, {}, "HTTP/1.1 500 Internal Server Error", 1},
        {"upload refused", {200, kTokenReply}, {200, R"({"code":7,"msg":"x"})"}, "code:7,msg:x", 2},
    };
    StartSdk();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.Clear();
        Configure();
        fake.Script(FeiShuApi::kTokenPath, c.token);
        if (!c.upload.body.empty()) fake.Script(FeiShuApi::kFilesPath, c.upload);
        const size_t toastsBefore = toasts.shown().size();
        Engine::LogCapture log;
        FeiShuTools::SendLogsFileToFeishu("/data/Logs.txt", "text");
        Pump(c.requests);
        EXPECT_EQ(fake.SeenRequests().size(), c.requests);
        EXPECT_EQ(log.Count("飞书：请求失败: " + c.error), 1u);
        const auto shown = toasts.shown();
        ASSERT_EQ(shown.size(), toastsBefore + 1);
        EXPECT_EQ(shown.back(), c.error);
        ExpectNoSecretIn(log);
    }
}

TEST_F(FeiShuToolsTest, CredentialsThatDoNotDecipherAreSentEmpty) {
    Configure();
    FrameworkSettings::Set(FeiShuTools::kAppSecretSetting, "not base64!");
    FeiShuTools::Init("also not base64");
    EXPECT_EQ(FeiShuTools::GetAppSecret(), "");
    EXPECT_EQ(FeiShuTools::GetChatId(), "");
    fake.Script(FeiShuApi::kTokenPath, {200, kTokenReply});
    FeiShuTools::SendLogsTextToFeishu("line");
    Pump(2);
    const auto seen = fake.SeenRequests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].body, R"({"app_id":"cli_3f9e0c21d7b4a865","app_secret":""})");
    EXPECT_EQ(boost::json::parse(seen[1].body).as_object().at("receive_id").as_string(), "");
}

TEST_F(FeiShuToolsTest, TheChatLookupAnswersTheIdOrNothing) {
    Configure();
    const struct {
        const char* name;
        Answer chats;
        std::optional<std::string> expected;
        size_t warnings;
    } cases[] = {
        {"found", {200, R"({"code":0,"msg":"ok","data":{"items":[{"chat_id":"oc_7","name":"测试群"}],"has_more":false}})"},
         "oc_7", 0},
        {"not found", {200, R"({"code":0,"msg":"ok","data":{"items":[],"has_more":false}})"}, std::nullopt, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.Clear();
        fake.Script(FeiShuApi::kTokenPath, {200, kTokenReply});
        fake.Script(FeiShuApi::kChatsPath, c.chats);
        std::vector<std::optional<std::string>> answers;
        Engine::LogCapture log;
        FeiShuTools::GetChatGroupId("测试群", [&](const std::optional<std::string>& id) { answers.push_back(id); });
        Pump(2);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0], c.expected);
        EXPECT_EQ(log.Count("飞书：请求失败: 未找到指定群聊"), c.warnings);
    }
}

TEST_F(FeiShuToolsTest, TheUploadCommandsSendTheFileToTheChatOrTheRobot) {
    StartSdk();
    AppSetting::SetMineGameName("puzzle");
    Configure();
    const std::string folder = persistentDir();
    std::filesystem::create_directories(folder);
    TestSupport::WriteFile(folder + "/Logs.txt", "exported");
    Engine::Clock::SetLocalNow({2026, 1, 2, 3, 4, 5, 0, 5});
    const struct {
        const char* name;
        int kind;  // 0 upload only, 1 to the chat, 2 to the robot
        std::string success;
        size_t requests;
    } cases[] = {
        {"upload", 0, "日志上传成功", 2},
        {"to the chat", 1, "日志发送到飞书群 oc_5 发送成功", 3},
        {"to the robot", 2, "日志上传得 file_key 发送到飞书机器人成功", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.Clear();
        fake.Script(FeiShuApi::kTokenPath, {200, kTokenReply});
        fake.Script(FeiShuApi::kFilesPath, {200, kFileReply});
        Engine::LogCapture log;
        const std::string path = folder + "/Logs.txt";
        if (c.kind == 0) FeiShuOrder::Run<FeiShuOrderUploadLogFile>("cli_x", "s", path);
        if (c.kind == 1) FeiShuOrder::Run<FeiShuOrderSendLogFileToChat>("cli_x", "s", "oc_5", path);
        if (c.kind == 2) FeiShuOrder::Run<FeiShuOrderSendLogFileToRobot>("cli_x", "s", path, fake.Base() + "/hook/ROBOT");
        Pump(c.requests);
        const auto seen = fake.SeenRequests();
        ASSERT_EQ(seen.size(), c.requests);
        EXPECT_EQ(seen[1].fields.at("file_name"), "puzzle_1.0.0_Logs_01-02-03:04:05.zip");
        if (c.kind == 2) {
            EXPECT_EQ(seen[2].target, "/hook/ROBOT");
            EXPECT_EQ(seen[2].headers.count("authorization"), 0u);
            EXPECT_EQ(MessageText(seen[2].body), "file_v2_9");
        }
        EXPECT_EQ(Logged(log, c.success), 1u);
        EXPECT_EQ(toasts.shown().back(), c.success);
    }
}

}  // namespace
}  // namespace FeiShuToolsTests
