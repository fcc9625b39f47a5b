// The game-server transmitter over real HTTP to the fake game server, through the
// web request queue and the libcurl transport, with the SDK layer for the
// login_nethttperror reports and the user facade's login rule: what each
// protocol puts on the wire, the one message every request ends in, the
// handler's turn, the refusals and what reaches the log.
#include "net/server/BaseHttpNetTransmitter.h"

#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/events/GlobalEventType.h"
#include "data/login/ILoginProcedure.h"
#include "net/NetTypes.h"
#include "net/server/HttpProtocolType.h"
#include "net/server/HttpResponseData.h"
#include "platform/HttpTransport.h"
#include "sdk/AppUserManager.h"
#include "tests/ads_analytics/ReportFixture.h"
#include "tests/net/server/ServerTestSupport.h"
#include "tests/support/FakeGameServer.h"

namespace TransmitterTests {

using namespace GameFramework;
using TestSupport::FakeGameServer;

using ServerTests::Int;
using ServerTests::Message;
using ServerTests::PumpFrames;
using ServerTests::PumpUntil;
using ServerTests::Text;

// Runs a real transmitter against a fake HTTP server and records what comes out of it. SetUp
// installs the transport, listens for the three result events and registers a recording handler
// for each protocol with a path; a test then sends, pumps frames until a result shows, and reads
// the recorded vectors. Messages and handler calls go to separate vectors, so each handler call
// also notes how many messages had already arrived, which lets a test check their order.
class TransmitterTest : public ReportTest::ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        RegisterNetTypes();
        Engine::HttpTransportOptions options;
        options.connectTimeoutSeconds = 2;
        Engine::HttpTransport::Install(options);
        for (const char* name : {GlobalEventType::HttpWebRequestError, GlobalEventType::HttpServerErrorCode,
                                 GlobalEventType::HttpServerSuccess}) {
            // The three events share one vector, so a test sees their total count and their order
            // of arrival. An event without arguments is stored with an empty array, which keeps
            // the size checks on args valid.
            listeners_.push_back(MsgDispatcher::AddScopedEventListener(name, [this, name](ObjectArray* args) {
                messages.push_back({name, args ? *args : ObjectArray{}});
            }));
        }
        transmitter = std::make_unique<BaseHttpNetTransmitter>();
        transmitter->Id = 77;
        transmitter->m_baseUrl = server.BaseUrl();
        for (const auto& entry : HttpProtocol::Table()) {
            if (!entry.path) continue;
            // Copied into a local because the handler runs long after this loop has ended and must
            // still report its own protocol.
            const int32_t id = entry.id;
            transmitter->AddHttpProtocol(id, server.BaseUrl() + entry.path, [this, id](const std::string& text) {
                handled.emplace_back(id, text);
                messagesAtHandler.push_back(messages.size());
                invalidAtHandler.push_back(ILoginProcedure::IsLoginInvalid);
            });
        }
        // The flag is static and outlives the fixture, so it is cleared here and again in
        // TearDown; otherwise a test that invalidates the login would change the next one. Reports
        // made during set-up are dropped too, so the first ErrorReports call holds just the test's
        // own.
        ILoginProcedure::IsLoginInvalid = false;
        reports.ClearJsonEvents();
    }
    void TearDown() override {
        // The order matters: held replies are let go, then the transmitter ends before the queue
        // it sends through, and the queue before the transport beneath it. The listeners stay
        // until those are down, and the base fixture goes last.
        server.ReleaseStalls();
        transmitter.reset();
        if (WebRequestManager::HasInstance()) WebRequestManager::Instance().Shutdown();
        Engine::HttpTransport::Uninstall();
        ILoginProcedure::IsLoginInvalid = false;
        listeners_.clear();
        ReportFixture::TearDown();
    }
    // The login_nethttperror reports since the last call, as (errorcode, uid).
    std::vector<std::pair<std::string, std::string>> ErrorReports() {
        // Reading drains: reports of other events are skipped but cleared as well. A missing
        // property comes out as an empty string, since the map's operator[] adds it. In these
        // tests login_uid holds no user id but the error text of a failed request, or the protocol
        // name for a server error code.
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& e : reports.JsonEvents()) {
            if (e.eventName != "login_nethttperror") continue;
            std::map<std::string, std::string> p(e.properties.begin(), e.properties.end());
            out.emplace_back(p["login_errorcode"], p["login_uid"]);
        }
        reports.ClearJsonEvents();
        return out;
    }

    FakeGameServer server;
    std::unique_ptr<BaseHttpNetTransmitter> transmitter;
    std::vector<Message> messages;
    std::vector<std::pair<int32_t, std::string>> handled;
    // Runs parallel to handled for the handlers registered in SetUp: entry i is the message count
    // at the moment of handler call i.
    std::vector<size_t> messagesAtHandler;
    std::vector<bool> invalidAtHandler;

private:
    // The callbacks write into messages, so this is declared after it and is destroyed first.
    std::vector<MsgDispatcher::ScopedListener> listeners_;
};

// Works in two passes: the first sends one request at a time and checks what the server received,
// the second checks the message and the handler text each request ended in.
TEST_F(TransmitterTest, EachProtocolsMethodPathAndBody) {
    RequestLogin login;
    login.userId = "u1";
    login.deviceID = "d1";
    RequestSendGameData upload;
    upload.Datas = {{"LevelModel", R"({"lv":1})"}};
    RequestList list;
    list.keys = {"LevelModel"};
    RequestOtherList other;
    other.uid = 10001;
    other.keys = {"LevelModel"};
    CutoverLoginData bind;
    bind.userId = "acc";
    bind.guestUserId = "u1";
    bind.guestUid = 10001;
    // Same data as bind apart from the two fields set below, so protocols 14 and 17 show the body
    // with those fields at their defaults and filled in.
    CutoverLoginData forced = bind;
    forced.keepGuestUserId = true;
    forced.attachment = "a";
    LoginOutData out;
    out.mode = 1;
    out.userId = "acc";
    UploadUserExtData ext;
    ext.userExt = "x";

    struct Case {
        int32_t id;
        std::function<int32_t()> send;
        const char* method;
        std::string body;
    };
    auto& t = *transmitter;
    // The lambdas delay each Send until the loop reaches its row, and hold the request objects by
    // reference, so those must live as long as the table. In the bodies an unset string is written
    // as null but a false flag as false. The upload's value is itself JSON text, so its quotes
    // arrive escaped.
    const std::vector<Case> cases = {
        {2, [&] { return t.Send(2); }, "GET", ""},
        {3, [&] { return t.Send(3, &login); }, "POST",
         R"({"userId":"u1","userCategory":null,"userExt":null,"phone":null,"channel":null,"env":null,)"
         R"("packVersion":null,"deviceID":"d1","packId":null,"os":null})"},
        {4, [&] { return t.Send(4, &upload); }, "POST", R"({"Datas":{"LevelModel":"{\"lv\":1}"}})"},
        {5, [&] { return t.Send(5); }, "GET", ""},
        {6, [&] { return t.Send(6, &list); }, "POST", R"({"keys":["LevelModel"]})"},
        {7, [&] { return t.Send(7); }, "GET", ""},
        {8, [&] { return t.Send(8, &other); }, "POST", R"({"uid":10001,"keys":["LevelModel"]})"},
        {9, [&] { return t.Send(9); }, "GET", ""},
        {10, [&] { return t.Send(10); }, "GET", ""},
        {11, [&] { return t.Send(11); }, "GET", ""},
        {12, [&] { return t.Send(12, &list); }, "POST", R"({"keys":["LevelModel"]})"},
        {13, [&] { return t.Send(13); }, "GET", ""},
        {14, [&] { return t.Send(14, &bind); }, "POST",
         R"({"userId":"acc","guestUserId":"u1","guestUid":10001,"keepGuestUserId":false,"attachment":null})"},
        {15, [&] { return t.Send(15, &out); }, "POST", R"({"mode":1,"userId":"acc"})"},
        {16, [&] { return t.Send(16, &ext); }, "POST", R"({"userExt":"x"})"},
        {17, [&] { return t.Send(17, &forced); }, "POST",
         R"({"userId":"acc","guestUserId":"u1","guestUid":10001,"keepGuestUserId":true,"attachment":"a"})"},
        {18, [&] { return t.Send(18); }, "GET", ""},
        {19, [&] { return t.Send(19); }, "GET", ""},
    };
    std::map<int32_t, int32_t> serials;  // protocol id -> serial id
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const int32_t serial = c.send();
        ASSERT_GT(serial, 0);
        serials[c.id] = serial;
        ASSERT_TRUE(PumpUntil([&] { return !server.Requests().empty(); }));
        const auto seen = server.Requests();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].method, c.method);
        EXPECT_EQ(seen[0].path, HttpProtocol::Path(c.id));
        EXPECT_EQ(seen[0].body, c.body);
        EXPECT_EQ(seen[0].Header("Content-Type"), "application/json;charset=UTF-8");
        // Waits for the reply so that the requests reach the server in order.
        ASSERT_TRUE(PumpUntil([&] { return handled.size() == serials.size(); }));
        // The check for exactly one request per row relies on starting from an empty list.
        server.ClearRequests();
    }
    // No token was set: the clock and the two logins succeed, every data path is refused.
    ASSERT_EQ(messages.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const int32_t id = cases[i].id;
        SCOPED_TRACE(id);
        // Index i matches the row because each reply was awaited before the next send.
        const Message& m = messages[i];
        // Protocols 2, 3 and 17 succeed without a token. A success message carries just the
        // serial; an error message carries code, text, protocol id and serial.
        const bool open = id == 2 || id == 3 || id == 17;
        if (open) {
            EXPECT_EQ(m.name, GlobalEventType::HttpServerSuccess);
            ASSERT_EQ(m.args.size(), 1u);
            EXPECT_EQ(Int(m.args[0]), serials[id]);
        } else {
            EXPECT_EQ(m.name, GlobalEventType::HttpServerErrorCode);
            ASSERT_EQ(m.args.size(), 4u);
            EXPECT_EQ(Int(m.args[0]), HttpErrorCode::TOKEN_NO);
            EXPECT_EQ(Text(m.args[1]), "token missing");
            EXPECT_EQ(Int(m.args[2]), id);
            EXPECT_EQ(Int(m.args[3]), serials[id]);
        }
        EXPECT_EQ(handled[i].first, id);
        // The handler runs for refused replies too and gets the whole text, so a handler has to
        // read the envelope's code before using the data.
        EXPECT_EQ(HttpResponse::ReadEnvelope(handled[i].second)->code, open ? 0 : HttpErrorCode::TOKEN_NO);
    }
}

// Each request ends in exactly one message; a reply that is not the envelope, an
// HTTP error, a broken connection and a time-out are failures, which no handler
// hears.
TEST_F(TransmitterTest, EachFaultIsOneFailureAndNoHandler) {
    struct Case {
        FakeGameServer::Fault fault;
        std::string error;  // the error text of the message and the report
    };
    const std::vector<Case> cases = {
        {FakeGameServer::Fault::NotJson, "Invalid response"},
        {FakeGameServer::Fault::NotEnvelope, "Invalid response"},
        {FakeGameServer::Fault::Status500, "HTTP/1.1 500 Internal Server Error"},
        {FakeGameServer::Fault::Status503, "HTTP/1.1 503 Service Unavailable"},
        {FakeGameServer::Fault::ClosedMidReply, Engine::HttpTransport::kClosedError},
        {FakeGameServer::Fault::Stall, "Timeout"},
    };
    // Half a second lets the stalled row end in "Timeout" quickly instead of waiting out a longer
    // limit.
    WebRequestManager::Instance().SetTimeout(0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Messages and log are cleared so that the counts below belong to this fault alone. The
        // handled list is left as it is, so a handler call in an earlier row would still fail a
        // later check.
        messages.clear();
        log.Clear();
        server.SetFault("/sys/nowTime", c.fault);
        const int32_t serial = transmitter->Send(2);
        ASSERT_GT(serial, 0);
        ASSERT_TRUE(PumpUntil([&] { return !messages.empty(); }));
        PumpFrames(10);  // nothing follows
        server.ReleaseStalls();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].name, GlobalEventType::HttpWebRequestError);
        ASSERT_EQ(messages[0].args.size(), 4u);
        EXPECT_EQ(Text(messages[0].args[0]), c.error);
        EXPECT_EQ(Text(messages[0].args[1]), server.BaseUrl() + "/sys/nowTime");
        EXPECT_EQ(Int(messages[0].args[2]), 2);
        EXPECT_EQ(Int(messages[0].args[3]), serial);
        EXPECT_TRUE(handled.empty());
        // The reported code is -9999 for each of these faults, so the text alone tells them apart;
        // for the HTTP errors it is the status line.
        EXPECT_EQ(ErrorReports(), (std::vector<std::pair<std::string, std::string>>{{"-9999", c.error}}));
        EXPECT_EQ(log.Count("NetHtpp:[77]协议号ServerTime 请求错误:" + c.error + " Url=" + server.BaseUrl() +
                            "/sys/nowTime"),
                  1u);
    }
    // The stalled reply, released, reaches no one.
    PumpFrames(20);
    // The one message left is the time-out of the last row; a late reply that was still delivered
    // would make it two.
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(handled.empty());
}

TEST_F(TransmitterTest, AServerErrorCodeComesBeforeTheHandler) {
    ASSERT_TRUE(AppUserManager::Instance());  // the facade that marks the login invalid
    // A token the server never issued gives TOKEN_INVALID, 1006 in the report below, whereas
    // sending none gives TOKEN_NO.
    WebRequestManager::Instance().SetRequestHeader("token", "forged");
    RequestList list;
    list.keys = {"LevelModel"};
    const int32_t serial = transmitter->Send(12, &list);
    // Waits for the handler rather than the message, because the handler is the last step and the
    // message must be there by then.
    ASSERT_TRUE(PumpUntil([&] { return !handled.empty(); }));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].name, GlobalEventType::HttpServerErrorCode);
    EXPECT_EQ(Int(messages[0].args[0]), HttpErrorCode::TOKEN_INVALID);
    EXPECT_EQ(Int(messages[0].args[3]), serial);
    // The message, and the facade's rule on it, came first; the handler then got the text.
    EXPECT_EQ(messagesAtHandler, (std::vector<size_t>{1}));
    EXPECT_EQ(invalidAtHandler, (std::vector<bool>{true}));
    EXPECT_EQ(HttpResponse::ReadEnvelope(handled[0].second)->code, HttpErrorCode::TOKEN_INVALID);
    EXPECT_EQ(ErrorReports(), (std::vector<std::pair<std::string, std::string>>{{"1006", "Version"}}));
    EXPECT_EQ(log.Count("NetHtpp:[77]错误的响应：协议ID[Version]Code:1006 Msg:token invalid"), 1u);
}

// Covers the ways a Send returns -1: an id with no entry, an entry with an empty address, and a
// disposed transmitter. Each leaves its own log line. Adding an entry with an empty address is not
// refused; the failure comes when it is sent.
TEST_F(TransmitterTest, RefusedSendsReachNoServer) {
    transmitter->AddHttpProtocol(30, "", nullptr);
    transmitter->AddHttpProtocol(2, "http://127.0.0.1:1/elsewhere", nullptr);  // the first entry stays
    EXPECT_EQ(log.Count("[77]添加协议失败，重复的协议ID[2]"), 1u);
    EXPECT_EQ(transmitter->Urls().at(2), server.BaseUrl() + "/sys/nowTime");
    EXPECT_EQ(transmitter->Send(1), -1);
    EXPECT_EQ(log.Count("[77]未找到协议号[1] 的地址URL"), 1u);
    EXPECT_EQ(transmitter->Send(30), -1);
    EXPECT_EQ(log.Count("[77]协议号[30]的地址为空"), 1u);
    const int32_t serial = transmitter->Send(2);
    EXPECT_GT(serial, 0);
    EXPECT_EQ(log.Count("[77]Send:[2] URL[" + server.BaseUrl() + "/sys/nowTime]"), 1u);
    // The accepted request is finished before Dispose, so the request count at the end is settled.
    ASSERT_TRUE(PumpUntil([&] { return handled.size() == 1; }));

    transmitter->Dispose();
    EXPECT_TRUE(transmitter->Urls().empty());
    EXPECT_FALSE(transmitter->HasHandler(2));
    EXPECT_EQ(transmitter->Send(2), -1);
    EXPECT_EQ(log.Count("http发射器[77]已经摧毁"), 1u);
    PumpFrames(10);
    // Of the four sends, to 1, 30, 2 and 2 again after Dispose, just the third got through.
    EXPECT_EQ(server.Requests().size(), 1u);
}

// Holds two replies at the server, ends one transmitter with Dispose and the other by destroying
// it, then lets the replies go. Neither a message nor a handler call may follow.
TEST_F(TransmitterTest, LateRepliesAfterDisposeOrEndReachNoOne) {
    server.SetFault("/sys/nowTime", FakeGameServer::Fault::Stall, 2);
    transmitter->Send(2);
    // Each request must be held at the server before its transmitter ends; otherwise the test
    // would not cover a reply that arrives late.
    ASSERT_TRUE(PumpUntil([&] { return server.StalledCount() == 1; }));
    auto second = std::make_unique<BaseHttpNetTransmitter>();
    // Records under id 0, which no table protocol in these tests uses, so a stray call would show
    // which transmitter it came from.
    second->AddHttpProtocol(2, server.BaseUrl() + "/sys/nowTime", [this](const std::string& t) { handled.emplace_back(0, t); });
    second->Send(2);
    ASSERT_TRUE(PumpUntil([&] { return server.StalledCount() == 2; }));
    transmitter->Dispose();
    second.reset();
    server.ReleaseStalls();
    // No Send follows Dispose here, so this line comes from the late reply reaching the disposed
    // transmitter, and waiting for it proves the reply was processed. The destroyed one has no
    // such line to wait for, hence the extra frames.
    ASSERT_TRUE(PumpUntil([&] { return log.Count("http发射器[77]已经摧毁") == 1; }));
    PumpFrames(20);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(handled.empty());
}

// The log lines of a login and an upload carry neither the token nor the data.
TEST_F(TransmitterTest, NoTokenOrDataInTheLog) {
    RequestLogin login;
    login.userId = "u1";
    transmitter->Send(3, &login);
    ASSERT_TRUE(PumpUntil([&] { return handled.size() == 1; }));
    const std::string token = *server.TokenOf("u1");
    // With the token the login issued, the upload is accepted; without it the server would refuse
    // it and store nothing.
    WebRequestManager::Instance().SetRequestHeader("token", token);
    RequestSendGameData upload;
    upload.Datas = {{"LevelModel", R"({"secret":"MARKER-7c1"})"}};
    transmitter->Send(4, &upload);
    ASSERT_TRUE(PumpUntil([&] { return handled.size() == 2; }));
    // This and the next check show that the token and the marker really passed through, so their
    // absence from the log means something.
    EXPECT_NE(handled[0].second.find(token), std::string::npos);  // the handler gets the whole text
    EXPECT_EQ(server.DataOf("u1").at("LevelModel").json, R"({"secret":"MARKER-7c1"})");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].name, GlobalEventType::HttpServerSuccess);
    const std::string reply = handled[0].second;
    // The response is logged as its code, message and length in place of its text.
    EXPECT_EQ(log.Count("[77]：[Login]收到服务器响应:[code=0 msg=ok len=" + std::to_string(reply.size()) + "]"), 1u);
    // Searches all captured lines, not just those of the response, so a leak in the send line or
    // an error line would fail as well.
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        EXPECT_EQ(line.find("MARKER-7c1"), std::string::npos) << line;
    }
}

}  // namespace TransmitterTests
