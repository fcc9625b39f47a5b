// The chat client against a cpp-httplib server on 127.0.0.1: a request's checks
// and the reply records through its callback, the one manager, conversations, and
// the service request built from the settings.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/settings/FrameworkSettings.h"
#include "net/ai/AIMgr.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/HttpTransport.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "tests/support/FrameworkTest.h"
#include "tests/support/LoopbackServer.h"

namespace AIChatTests {

using namespace GameFramework;

// The reply has two choices, and the tests expect only the text of the first, so "second" must not
// be heard. Inside the raw string the \" and \n are JSON escapes, which parsing turns into a real
// quote and line break. The created value, 1700000000123, does not fit in 32 bits.
constexpr const char* kReply =
    R"({"id":"c1","object":"chat.completion","created":1700000000123,"model":"m",)"
    R"("choices":[{"index":0,"finish_reason":"stop","message":{"role":"assistant","content":"你好 \"there\"\n"}},)"
    R"({"index":1,"finish_reason":"stop","message":{"role":"assistant","content":"second"}}],)"
    R"("usage":{"completion_tokens":3,"prompt_tokens":5,"total_tokens":8}})";

// Each test gets its own loopback server and a freshly installed transport. The routes answer on
// the server's side while the test steps the engine loop itself, so a request makes progress only
// when both get time.
class AIChatTest : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // Builds a route handler that sends a fixed body with a status. The handler keeps only the
        // pointer, so the body must outlive the server; the literals and kReply passed below do.
        auto reply = [](const char* body, int status = 200) {
            return [body, status](const httplib::Request&, httplib::Response& res) {
                res.status = status;
                res.set_content(body, "application/json");
            };
        };
        server_.server().Get("/reply", reply(kReply));
        // An empty list and a missing list of choices are separate routes, because both must give
        // a warning. The choice without a message in /nomessage is different: it leads to a call
        // with an empty text.
        server_.server().Get("/empty", reply(R"({"id":"c2","choices":[]})"));
        server_.server().Get("/nochoices", reply(R"({"id":"c3"})"));
        server_.server().Get("/nomessage", reply(R"({"choices":[{"index":0}]})"));
        server_.server().Get("/text", reply("not json"));
        server_.server().Get("/array", reply("[1]"));
        server_.server().Get("/fail", reply("{}", 500));
        // Keeps what arrived so that a test can compare it later. The lock is released before the
        // reply is filled in, and the fields are set before the client can see that reply.
        server_.server().Post("/chat", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex_);
                posted_ = req.body;
                authorization_ = req.get_header_value("Authorization");
            }
            res.set_content(kReply, "application/json");
        });
        // The routes are registered before the start. If it fails, the assertion leaves SetUp, and
        // gtest skips the test body but still runs TearDown.
        ASSERT_TRUE(server_.Start());
        Engine::HttpTransportOptions options;
        options.connectTimeoutSeconds = 2;
        Engine::HttpTransport::Install(options);
    }
    // Undoes SetUp in reverse: the transport goes before the server it talks to, and the base
    // class comes last. The settings are reset because a test may have changed the address and the
    // key.
    void TearDown() override {
        Engine::HttpTransport::Uninstall();
        server_.Stop();
        FrameworkSettings::ResetForTests();
        FrameworkTest::TearDown();
    }
    std::string Url(const std::string& path) const { return server_.Url(path); }
    // A started request whose checks give 0 until frames bring its result.
    static std::shared_ptr<Engine::WebRequest> Started(std::shared_ptr<Engine::WebRequest> request) {
        request->SendWebRequest();
        return request;
    }
    // Each round sleeps 2 ms and then runs one frame, so 2000 rounds wait at least 4 seconds,
    // longer than the 2 second connect timeout. The result is false if the request is still open
    // by then.
    static bool PumpUntilDone(const Engine::WebRequest& request) {
        for (int i = 0; i < 2000 && !request.isDone(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Engine::EngineLoop::Step();
        }
        return request.isDone();
    }
    TestSupport::LoopbackServer<> server_;
    // Guards posted_ and authorization_, which the /chat handler writes and the test reads.
    std::mutex mutex_;
    std::string posted_, authorization_;
};

TEST_F(AIChatTest, ChecksAndReplies) {
    struct Case {
        const char* path;
        int state;
        std::vector<std::string> heard;  // by the callback, over two checks and a reply
        size_t warnings;
    };
    // The same red wrapper as for a status error, but around the transport's text for a refused
    // connection, as no HTTP status exists then.
    const std::string refused = std::string("<color=#FF0500>[AI:]错误[") + Engine::HttpTransport::kRefusedError + "]</color>";
    const std::vector<Case> cases = {
        {"/reply", 1, {"你好 \"there\"\n"}, 0},
        {"/nomessage", 1, {""}, 0},
        // No choice, or no reply to read: a warning and no call.
        {"/empty", 1, {}, 1},
        {"/nochoices", 1, {}, 1},
        {"/text", 1, {}, 1},
        {"/array", 1, {}, 1},
        // A failed request: the red line once, then 2 without a word.
        {"/fail", 2, {"<color=#FF0500>[AI:]错误[" + Engine::HttpTransport::StatusError(500) + "]</color>"}, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> heard;
        AIChatRequest request(7, Started(Engine::WebRequest::Get(Url(c.path))),
                              [&](const std::string& text) { heard.push_back(text); });
        // No frame has run since the request was sent, so this reads as running even if the server
        // has already answered.
        EXPECT_EQ(request.Check(), AIChatRequest::kRunning) << c.path;
        ASSERT_TRUE(PumpUntilDone(*request.m_webRequest)) << c.path;
        // Capturing starts after the pumping, so the counts cover only what the checks and the
        // callback log.
        Engine::LogCapture log;
        EXPECT_EQ(request.Check(), c.state) << c.path;
        // The second check must repeat the state without reporting again: for /fail, heard ends
        // with one line after two checks.
        EXPECT_EQ(request.Check(), c.state) << c.path;
        // Done refers to the transfer, not to the content: "not json" with status 200 gets here
        // too, with its raw body in ReplyText.
        if (c.state == AIChatRequest::kDone) {
            EXPECT_EQ(request.ReplyText, request.m_webRequest->text()) << c.path;
            request.CallBack();
        }
        EXPECT_EQ(heard, c.heard) << c.path;
        EXPECT_EQ(log.Lines(Engine::LogType::Warning).size(), c.warnings) << c.path;
        EXPECT_EQ(log.Count("解析服务器数据错误："), c.warnings) << c.path;
        // Failures reach the user through the callback or a warning and leave no error in the log.
        EXPECT_EQ(log.Lines(Engine::LogType::Error).size(), 0u) << c.path;
    }
    // Nothing listens on a closed port.
    const int closedPort = TestSupport::ClosedPort();
    std::vector<std::string> heard;
    AIChatRequest request(1, Started(Engine::WebRequest::Get("http://127.0.0.1:" + std::to_string(closedPort) + "/")),
                          [&](const std::string& text) { heard.push_back(text); });
    ASSERT_TRUE(PumpUntilDone(*request.m_webRequest));
    EXPECT_EQ(request.Check(), AIChatRequest::kFailed);
    EXPECT_EQ(request.Check(), AIChatRequest::kFailed);
    EXPECT_EQ(heard, std::vector<std::string>{refused});
}

TEST_F(AIChatTest, DisposingDropsTheCallbackAndTheRequest) {
    // A callback that disposes its own request on the red line.
    AIChatRequest failing(1, Started(Engine::WebRequest::Get(Url("/fail"))), {});
    int calls = 0;
    // Dispose runs while Check is still calling this function, so Check has to cope with its
    // callback and web request being dropped in the middle of the call.
    failing.m_callBack = [&](const std::string&) {
        ++calls;
        failing.Dispose();
    };
    ASSERT_TRUE(PumpUntilDone(*failing.m_webRequest));
    EXPECT_EQ(failing.Check(), AIChatRequest::kFailed);
    // By now m_webRequest is null, and the check must still give kFailed without a second call.
    EXPECT_EQ(failing.Check(), AIChatRequest::kFailed);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(failing.m_webRequest, nullptr);

    // A conversation's running requests are aborted and forgotten; a disposed request
    // reads as failed and calls nobody.
    AIChat chat;
    chat.Ask("question", [&](const std::string&) { ++calls; });
    EXPECT_TRUE(chat.Requests.empty());
    // This separate shared pointer keeps the web request readable after the conversation has
    // dropped its entry.
    auto running = Started(Engine::WebRequest::Get(Url("/reply")));
    chat.Requests[3] = std::make_unique<AIChatRequest>(3, running, [&](const std::string&) { ++calls; });
    chat.Dispose();
    EXPECT_TRUE(chat.IsDisposed);
    EXPECT_TRUE(chat.Requests.empty());
    EXPECT_TRUE(running->aborted());
    AIChatRequest disposed(4, Started(Engine::WebRequest::Get(Url("/reply"))), [&](const std::string&) { ++calls; });
    disposed.Dispose();
    EXPECT_EQ(disposed.Check(), AIChatRequest::kFailed);
    // A valid reply is put in by hand, so that only the disposal, and not a missing text, can keep
    // CallBack silent.
    disposed.ReplyText = kReply;
    disposed.CallBack();
    // These frames give late results a chance to arrive. The count stays at the 1 from the failing
    // request above.
    for (int i = 0; i < 20; ++i) Engine::EngineLoop::Step();
    EXPECT_EQ(calls, 1);
}

TEST_F(AIChatTest, OneManager) {
    // Asked before the first Instance call, so a HasInstance that created a manager would fail
    // here.
    EXPECT_FALSE(AIMgr::HasInstance());
    AIMgr* mgr = AIMgr::Instance();
    ASSERT_NE(mgr, nullptr);
    EXPECT_TRUE(AIMgr::HasInstance());
    EXPECT_EQ(AIMgr::Instance(), mgr);
    Engine::GameObject* object = Engine::GameObject::Find(AIMgr::kObjectName);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(mgr->gameObject(), object);
    AIChat* a = mgr->CreateAIChat();
    AIChat* b = mgr->CreateAIChat();
    mgr->CloseChat(a);
    // Closing a conversation keeps its entry, so both are still listed in the order they were
    // created.
    ASSERT_EQ(mgr->Chats().size(), 2u);
    EXPECT_EQ(mgr->Chats()[0].get(), a);
    EXPECT_EQ(mgr->Chats()[1].get(), b);

    // A second manager on an object of its own: that object goes at once.
    {
        Engine::LogCapture log;
        Engine::GameObject* other = Engine::GameObject::Create("OtherAI");
        other->AddComponent<AIMgr>();
        // Looked up by name because the object is destroyed inside AddComponent, after which the
        // pointer other must not be used.
        EXPECT_EQ(Engine::GameObject::Find("OtherAI"), nullptr);
        EXPECT_EQ(log.Count("场景里面有多个AIMgr，删除后创建的一个"), 1u);
        EXPECT_EQ(log.Lines(Engine::LogType::Warning).size(), 1u);
    }
    // A second manager on the kept one's object: only that component goes.
    {
        Engine::LogCapture log;
        object->AddComponent<AIMgr>();
        EXPECT_EQ(log.Count("场景里面有多个AIMgr，删除后创建的一个"), 1u);
        EXPECT_FALSE(object->destroyed());
        EXPECT_EQ(object->GetComponents<AIMgr>().size(), 1u);
    }
    // Neither attempt may replace the first manager or lose its two conversations.
    EXPECT_EQ(AIMgr::Instance(), mgr);
    EXPECT_EQ(mgr->Chats().size(), 2u);

    // Once the kept manager is gone a new one can be made.
    Engine::Object::DestroyImmediate(object);
    EXPECT_FALSE(AIMgr::HasInstance());
    AIMgr* fresh = AIMgr::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->destroyed());
    // The conversations of the destroyed manager do not carry over.
    EXPECT_TRUE(fresh->Chats().empty());
}

TEST_F(AIChatTest, ServiceRequestFromTheSettings) {
    AIPostData data;
    // The quotes in the message check that the posted JSON is escaped.
    data.messages.push_back({"user", "说 \"hi\""});
    struct Case {
        const char* name;
        std::string address;
        bool made;
    };
    // Plain http is accepted for the loopback server but refused for another host, and https does
    // not help an address that carries a user and password. Each refusal gives null and exactly
    // one warning.
    const std::vector<Case> cases = {
        {"unset", "", false},
        {"plain http elsewhere", "http://ai.example/v1/chat", false},
        {"with user information", "https://user:pw@ai.example/v1/chat", false},
        {"loopback", Url("/chat"), true},
    };
    const std::string key = "sk-test-7f3a9c";
    for (const Case& c : cases) {
        FrameworkSettings::Set(AIMgr::kAddressSetting, c.address);
        FrameworkSettings::Set(AIMgr::kKeySetting, key);
        Engine::LogCapture log;
        auto request = AIMgr::NewServiceRequest(data);
        EXPECT_EQ(request != nullptr, c.made) << c.name;
        EXPECT_EQ(log.Lines(Engine::LogType::Warning).size(), c.made ? 0u : 1u) << c.name;
        if (request) {
            std::vector<std::string> heard;
            // The service request comes back unsent, and Started sends it.
            AIChatRequest chat(1, Started(request), [&](const std::string& t) { heard.push_back(t); });
            ASSERT_TRUE(PumpUntilDone(*request));
            ASSERT_EQ(chat.Check(), AIChatRequest::kDone);
            chat.CallBack();
            EXPECT_EQ(heard, std::vector<std::string>{"你好 \"there\"\n"});
            std::lock_guard lock(mutex_);
            // The whole body is compared, so an additional field or a different order would fail
            // here.
            EXPECT_EQ(posted_, R"({"messages":[{"role":"user","content":"说 \"hi\""}]})");
            EXPECT_EQ(authorization_, "Bearer " + key);
        }
        // Neither the address nor the key is written.
        for (const std::string& line : log.Lines()) {
            EXPECT_EQ(line.find(key), std::string::npos) << line;
            // An empty address would be found at position 0 of every line, so the unset case skips
            // this search.
            if (!c.address.empty()) {
                EXPECT_EQ(line.find(c.address), std::string::npos) << line;
            }
        }
    }
    // The packaged settings name the service's keys and leave them empty.
    FrameworkSettings::ResetForTests();
    for (const char* setting : {AIMgr::kAddressSetting, AIMgr::kKeySetting}) {
        // A setting that has an environment variable is skipped, since its value may then come
        // from there and not from the packaged settings.
        if (std::getenv(FrameworkSettings::EnvironmentName(setting).c_str())) continue;
        EXPECT_TRUE(FrameworkSettings::Has(setting)) << setting;
        EXPECT_EQ(FrameworkSettings::Get(setting), "") << setting;
    }
    EXPECT_EQ(AIMgr::NewServiceRequest(data), nullptr);
}

}  // namespace AIChatTests
