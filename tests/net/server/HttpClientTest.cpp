// The game-server client over real HTTP to the fake game server: what each
// request operation puts on the wire, the login token, the reply rules of the
// manager's own path, the coalesced upload, the verifier, the reply-action table
// and what reaches the log.
#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/events/GlobalEventType.h"
#include "data/login/ILoginProcedure.h"
#include "data/models/DataManagerPool.h"
#include "data/sync/GameDataVersionMgr.h"
#include "net/NetTypes.h"
#include "net/server/HttpManager.h"
#include "net/server/HttpNetAcion.h"
#include "net/server/HttpProtocolType.h"
#include "net/server/HttpResponseData.h"
#include "platform/HttpTransport.h"
#include "sdk/AppUserManager.h"
#include "tests/ads_analytics/ReportFixture.h"
#include "tests/net/server/ServerTestSupport.h"
#include "tests/support/FakeGameServer.h"

namespace HttpClientTests {

using namespace GameFramework;
using TestSupport::FakeGameServer;

using ServerTests::Int;
using ServerTests::Message;
using ServerTests::PumpFrames;
using ServerTests::PumpUntil;
using ServerTests::Text;

class HttpClientTest : public ReportTest::ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        RegisterNetTypes();
        Engine::HttpTransportOptions options;
        options.connectTimeoutSeconds = 2;
        Engine::HttpTransport::Install(options);
        for (const char* name :
             {GlobalEventType::HttpWebRequestError, GlobalEventType::HttpServerErrorCode,
              GlobalEventType::HttpServerSuccess, GlobalEventType::ReceiveLogin, GlobalEventType::ServerBindOver,
              GlobalEventType::ReceiveLoginOut, GlobalEventType::ReceiveDataUploaded,
              GlobalEventType::ReceiveUserAttachment, GlobalEventType::ReceiveGetOtherGameData,
              GlobalEventType::ReceiveServerTime}) {
            listeners_.push_back(MsgDispatcher::AddScopedEventListener(name, [this, name](ObjectArray* args) {
                messages.push_back({name, args ? *args : ObjectArray{}});
            }));
        }
        ILoginProcedure::IsLoginInvalid = false;
        ASSERT_TRUE(AppUserManager::Instance());  // the facade that marks a login invalid
        http().Init(server.BaseUrl(), nullptr);
        reports.ClearJsonEvents();
    }
    void TearDown() override {
        server.ReleaseStalls();
        if (WebRequestManager::HasInstance()) WebRequestManager::Instance().Shutdown();
        Engine::HttpTransport::Uninstall();
        ILoginProcedure::IsLoginInvalid = false;
        listeners_.clear();
        ReportFixture::TearDown();
    }
    static HttpManager& http() { return HttpManager::Instance(); }
    static LoginTransmitter& login() { return *HttpManager::Instance().GetLoginTransmitter(); }
    // Logs in as the user through the transmitter and waits for "GF_ReceiveLogin".
    void LogIn(const std::string& userId) {
        RequestLogin request;
        request.userId = userId;
        const size_t before = Count(GlobalEventType::ReceiveLogin);
        ASSERT_GT(login().Send(3, &request), 0);
        ASSERT_TRUE(PumpUntil([&] { return Count(GlobalEventType::ReceiveLogin) > before; }));
    }
    size_t Count(const std::string& name) const {
        size_t n = 0;
        for (const Message& m : messages) n += m.name == name;
        return n;
    }
    std::vector<Message> Named(const std::string& name) const {
        std::vector<Message> out;
        for (const Message& m : messages)
            if (m.name == name) out.push_back(m);
        return out;
    }

    FakeGameServer server;
    std::vector<Message> messages;

private:
    std::vector<MsgDispatcher::ScopedListener> listeners_;
};

// Each operation's method, path and body, sent with the login token.
TEST_F(HttpClientTest, EachOperationsMethodPathAndBody) {
    LogIn("u1");
    const std::string token = *server.TokenOf("u1");
    struct Case {
        const char* what;
        std::function<void()> send;
        const char* method;
        std::string path, body;
    };
    const std::vector<Case> cases = {
        {"RequestServerTime", [] { http().RequestServerTime(); }, "GET", "/sys/nowTime", ""},
        {"UpLoadPlayerData", [] { EXPECT_GT(http().UpLoadPlayerData({{"LevelModel", R"({"lv":1})"}}), 0); }, "POST",
         "/data/private/update", R"({"Datas":{"LevelModel":"{\"lv\":1}"}})"},
        {"GetPlayerData", [] { http().GetPlayerData({"LevelModel"}); }, "POST", "/data/private/get",
         R"({"keys":["LevelModel"]})"},
        {"GetOtherPlayerData", [] { login().GetOtherPlayerData(10001, {"LevelModel"}); }, "POST", "/data/visit/get",
         R"({"uid":10001,"keys":["LevelModel"]})"},
        {"RequestGameDataVersion, no models", [] { http().RequestGameDataVersion(); }, "POST",
         "/data/private/version", R"({"keys":[]})"},
        {"RequestGameDataVersion(keys)", [] { login().RequestGameDataVersion({"LevelModel", "ShopModel"}); }, "POST",
         "/data/private/version", R"({"keys":["LevelModel","ShopModel"]})"},
        {"UploadUserExtNet", [] { http().UploadUserExtNet("ext-1"); }, "POST", "/data/user/ext",
         R"({"userExt":"ext-1"})"},
        {"RequestDataUploaded", [] { login().RequestDataUploaded(); }, "GET", "/data/user/uploaded", ""},
        {"GetUserAttachment", [] { login().GetUserAttachment(); }, "GET", "/data/attachment/get", ""},
        {"RequestCutoverLoginData(3)", [] { http().RequestCutoverLoginData("acc", "u1", 10001); }, "POST",
         "/data/bind",
         R"({"userId":"acc","guestUserId":"u1","guestUid":10001,"keepGuestUserId":false,"attachment":null})"},
        {"RequestCutoverLoginData(5)", [] { login().RequestCutoverLoginData("acc", "u1", 10001, true, "note"); },
         "POST", "/auth/unsafe/bind",
         R"({"userId":"acc","guestUserId":"u1","guestUid":10001,"keepGuestUserId":true,"attachment":"note"})"},
        {"RequestLoginOut", [] { login().RequestLoginOut(1, "acc"); }, "POST", "/data/unreg",
         R"({"mode":1,"userId":"acc"})"},
    };
    bool bound = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.ClearRequests();
        const size_t before = messages.size();
        c.send();
        ASSERT_TRUE(PumpUntil([&] { return messages.size() > before && !server.Requests().empty(); }));
        PumpFrames(3);
        const auto seen = server.Requests();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].method, c.method);
        EXPECT_EQ(seen[0].path, c.path);
        EXPECT_EQ(seen[0].body, c.body);
        // From the bind on, the bound account's token is sent.
        if (c.path == "/data/bind") bound = true;
        if (c.path.starts_with("/data/") && !bound) {
            EXPECT_EQ(seen[0].Header("token"), token);
        }
    }
    // What the handlers passed on.
    EXPECT_EQ(server.UserExtOf("u1"), "ext-1");
    EXPECT_EQ(Count(GlobalEventType::ReceiveServerTime), 1u);
    EXPECT_EQ(Count(GlobalEventType::ReceiveDataUploaded), 1u);
    EXPECT_EQ(Count(GlobalEventType::ReceiveUserAttachment), 1u);
    EXPECT_EQ(Count(GlobalEventType::ReceiveGetOtherGameData), 1u);
    EXPECT_EQ(Count(GlobalEventType::ServerBindOver), 2u);
    ASSERT_EQ(Count(GlobalEventType::ReceiveLoginOut), 1u);
    EXPECT_EQ(Count(GlobalEventType::HttpWebRequestError), 0u);
}

// The login reply sets the shared token before "GF_ReceiveLogin", so a listener's
// request already carries it.
TEST_F(HttpClientTest, TheTokenIsSetBeforeTheLoginMessage) {
    std::optional<std::string> tokenAtMessage;
    auto listener = MsgDispatcher::AddScopedEventListener(GlobalEventType::ReceiveLogin, [&](ObjectArray* args) {
        const auto& headers = WebRequestManager::Instance().RequestHeaders();
        if (headers)
            for (const auto& [name, value] : *headers)
                if (name == "token") tokenAtMessage = value;
        ASSERT_TRUE(args && !args->empty());
        EXPECT_EQ(std::any_cast<LoginInfo>(args->at(0)).userId, "u1");
        http().GetPlayerData({"LevelModel"});
    });
    server.Seed("u1", "LevelModel", R"({"lv":3})", 2);
    LogIn("u1");
    EXPECT_EQ(tokenAtMessage, server.TokenOf("u1"));
    ASSERT_TRUE(PumpUntil([&] { return Count(GlobalEventType::HttpServerSuccess) == 2; }));
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Requests()[1].Header("token"), server.TokenOf("u1"));
    EXPECT_EQ(Count(GlobalEventType::HttpServerErrorCode), 0u);
}

// The manager's own path: 1006 sends the three-argument message, the user facade
// marks the login invalid, then the actions run; 1005 does not mark it.
TEST_F(HttpClientTest, AServerErrorCodeComesBeforeTheActions) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int32_t code;
        bool invalid;
    };
    const std::vector<Case> cases = {
        {"1006", [] { HttpManager::SetLoginToken("forged"); }, HttpErrorCode::TOKEN_INVALID, true},
        {"1005", [this] { server.SetFault("/data/private/version", FakeGameServer::Fault::Busy); },
         FakeGameServer::kBusyCode, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ILoginProcedure::IsLoginInvalid = false;
        messages.clear();
        log.Clear();
        std::vector<std::pair<size_t, bool>> atAction;  // messages heard, login invalid
        HttpNetAcion::ResponseAction action = [&](const std::string&) {
            atAction.emplace_back(messages.size(), ILoginProcedure::IsLoginInvalid);
        };
        HttpNetAcion::SetResponseActcion(12, action);
        c.arrange();
        RequestList list;
        list.keys = {"LevelModel"};
        http().Send(12, &list);
        ASSERT_TRUE(PumpUntil([&] { return !atAction.empty(); }));
        const auto errors = Named(GlobalEventType::HttpServerErrorCode);
        ASSERT_EQ(errors.size(), 1u);
        ASSERT_EQ(errors[0].args.size(), 3u);
        EXPECT_EQ(Int(errors[0].args[0]), c.code);
        EXPECT_EQ(Int(errors[0].args[2]), 12);
        EXPECT_EQ(Count(GlobalEventType::HttpServerSuccess), 0u);
        EXPECT_EQ(atAction, (std::vector<std::pair<size_t, bool>>{{1, c.invalid}}));
        // The default action only logs; the sync hears nothing.
        EXPECT_EQ(log.Count("ReceiveGameDataVersion错误" + std::to_string(c.code)), 1u);
        EXPECT_TRUE(GameDataVersionMgr::Instance().ServerVersions().empty());
        EXPECT_EQ(log.Count("NetHtpp:错误的响应：协议ID[Version]Code:" + std::to_string(c.code)), 1u);
        HttpNetAcion::RemoveResponseActcion(12, action);
    }
}

// On the manager's path each fault is one three-argument failure and no action.
TEST_F(HttpClientTest, EachFaultIsOneFailureAndNoAction) {
    const std::vector<std::pair<FakeGameServer::Fault, std::string>> cases = {
        {FakeGameServer::Fault::NotJson, "Invalid response"},
        {FakeGameServer::Fault::NotEnvelope, "Invalid response"},
        {FakeGameServer::Fault::Status500, "HTTP/1.1 500 Internal Server Error"},
        {FakeGameServer::Fault::ClosedMidReply, Engine::HttpTransport::kClosedError},
        {FakeGameServer::Fault::Stall, "Timeout"},
    };
    WebRequestManager::Instance().SetTimeout(0.5f);
    size_t actions = 0;
    HttpNetAcion::ResponseAction action = [&](const std::string&) { ++actions; };
    HttpNetAcion::SetResponseActcion(2, action);
    for (const auto& [fault, error] : cases) {
        SCOPED_TRACE(error);
        messages.clear();
        log.Clear();
        server.SetFault("/sys/nowTime", fault);
        http().Send(2);
        ASSERT_TRUE(PumpUntil([&] { return !messages.empty(); }));
        PumpFrames(10);
        server.ReleaseStalls();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].name, GlobalEventType::HttpWebRequestError);
        ASSERT_EQ(messages[0].args.size(), 3u);
        EXPECT_EQ(Text(messages[0].args[0]), error);
        EXPECT_EQ(Text(messages[0].args[1]), server.BaseUrl() + "/sys/nowTime");
        EXPECT_EQ(Int(messages[0].args[2]), 2);
        EXPECT_EQ(actions, 0u);
        EXPECT_EQ(log.Count("NetHtpp:协议号ServerTime 请求错误:" + error + " Url=" + server.BaseUrl() + "/sys/nowTime"),
                  1u);
    }
}

// Refusals of the manager's path: an id without an address, a body the built-in
// rule does not accept (unless the verifier does), a verifier that answers false.
TEST_F(HttpClientTest, SendRefusalsAndTheVerifier) {
    struct AcceptUploads : IProtocolVerify {
        bool VerifyProtocolByRequestData(int32_t id, const IRequesData*) override { return id == 4; }
    };
    RequestList list;
    list.keys = {"LevelModel"};
    http().Send(30);
    EXPECT_EQ(log.Count("NetHtpp:协议号[30]对应的URL为空"), 1u);
    http().Send(4, &list);
    http().Send(14);
    http().Send(12);
    EXPECT_EQ(log.Count("NetHtpp:[GameFramework::RequestList]请求数据不合法协议号[4]的规则"), 1u);
    EXPECT_EQ(log.Count("NetHtpp:[null]请求数据不合法协议号[14]的规则"), 1u);
    EXPECT_EQ(log.Count("NetHtpp:[null]请求数据不合法协议号[12]的规则"), 1u);
    PumpFrames(10);
    EXPECT_TRUE(server.Requests().empty());

    AcceptUploads verifier;
    http().Dispose();
    http().Init(server.BaseUrl(), &verifier);
    EXPECT_TRUE(http().VerifyRequestData(4, &list));       // the verifier lets it through
    EXPECT_TRUE(http().VerifyRequestData(2, nullptr));     // its false leaves the rule to decide
    EXPECT_FALSE(http().VerifyRequestData(12, nullptr));
    http().Send(4, &list);
    EXPECT_EQ(log.Count("Send:[4] URL[" + server.BaseUrl() + "/data/private/update]"), 1u);
    ASSERT_TRUE(PumpUntil([&] { return !server.Requests().empty(); }));
    EXPECT_EQ(server.Requests()[0].path, "/data/private/update");
}

TEST_F(HttpClientTest, UploadsAddedWithinFourFramesTravelTogether) {
    LogIn("u1");
    server.ClearRequests();
    http().AddUpLoadPlayerData("LevelModel", R"({"lv":1})");
    http().AddUpLoadPlayerData("LevelModel", R"({"lv":2})");  // replaces the first
    for (int frame = 1; frame <= 3; ++frame) {
        Engine::EngineLoop::Step();
        http().AddUpLoadPlayerData("Frame" + std::to_string(frame), "{}");
    }
    EXPECT_TRUE(login().HasPendingUpload());
    Engine::EngineLoop::Step();  // the fourth update sends
    EXPECT_FALSE(login().HasPendingUpload());
    EXPECT_TRUE(login().PendingUploads().empty());
    ASSERT_TRUE(PumpUntil([&] { return !server.Requests().empty(); }));
    PumpFrames(10);
    const auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].body, R"({"Datas":{"Frame1":"{}","Frame2":"{}","Frame3":"{}","LevelModel":"{\"lv\":2}"}})");
    EXPECT_EQ(server.DataOf("u1").at("LevelModel").json, R"({"lv":2})");
}

TEST_F(HttpClientTest, RemovingAnActionRegisteredTwiceRemovesBoth) {
    HttpNetAcion::ResponseAction action = [](const std::string&) {};
    HttpNetAcion::ResponseAction other = [](const std::string&) {};
    HttpNetAcion::SetResponseActcion(40, action);
    HttpNetAcion::AddResponseAction(40, other);
    HttpNetAcion::SetResponseActcion(40, action);
    HttpNetAcion::RemoveResponseActcion(40, action);
    ASSERT_NE(HttpNetAcion::GetResponseActions(40), nullptr);
    EXPECT_EQ(*HttpNetAcion::GetResponseActions(40), (HttpNetAcion::ActionList{other}));
    EXPECT_EQ(log.Count("action == handList[i]:True"), 2u);
    EXPECT_EQ(log.Count("action == handList[i]:False"), 1u);
    HttpNetAcion::RemoveResponseActcion(41, action);
    EXPECT_EQ(log.Count("NetHtpp:移除失败，集合为空"), 1u);
    EXPECT_EQ(HttpNetAcion::GetResponseActions(41), nullptr);
    EXPECT_EQ(log.Count("NetHtpp:协议号41 没有找到相应的处理函数了"), 1u);
    // The defaults: one per protocol 1 to 17.
    for (int32_t id = 1; id <= 17; ++id) ASSERT_EQ(HttpNetAcion::GetResponseActions(id)->size(), 1u) << id;
    EXPECT_EQ(HttpNetAcion::GetResponseActions(18), nullptr);
}

TEST_F(HttpClientTest, UploadUserExtNetRefusesAnEmptyText) {
    LogIn("u1");
    server.ClearRequests();
    http().UploadUserExtNet("");
    EXPECT_EQ(log.Count("字段不能为空"), 1u);
    PumpFrames(10);
    EXPECT_TRUE(server.Requests().empty());
}

// A login, a download and uploads with a marker in the data: neither the token nor
// the marker reaches a log line; the handlers still get the whole texts.
TEST_F(HttpClientTest, NoTokenOrPlayerDataInTheLog) {
    const std::string marker = "MARKER-5d2f";
    LogIn("u1");
    const std::string token = *server.TokenOf("u1");
    HttpManager::SetLoginToken(token);
    http().AddUpLoadPlayerData("LevelModel", R"({"secret":")" + marker + R"("})");
    http().UpLoadPlayerData({{"ShopModel", marker}});
    ASSERT_TRUE(PumpUntil([&] { return server.Requests().size() == 3; }));
    ASSERT_TRUE(PumpUntil([&] { return Count(GlobalEventType::HttpServerSuccess) == 3; }));
    std::string heard;
    HttpNetAcion::ResponseAction action = [&](const std::string& text) { heard = text; };
    HttpNetAcion::SetResponseActcion(6, action);
    http().Send(6, [] {
        static RequestList list;
        list.keys = {"LevelModel", "ShopModel"};
        return &list;
    }());
    ASSERT_TRUE(PumpUntil([&] { return !heard.empty(); }));
    EXPECT_NE(heard.find(marker), std::string::npos);
    EXPECT_EQ(server.DataOf("u1").at("ShopModel").json, marker);
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        EXPECT_EQ(line.find(marker), std::string::npos) << line;
    }
}

}  // namespace HttpClientTests

namespace HttpClientTests {

// Dispose lets the transmitters go without disposing of them: a reply on its way
// still reaches its handler. A new Init builds a new LoginTransmitter.
TEST_F(HttpClientTest, DisposeLeavesTheTransmittersUndisposed) {
    LoginTransmitter* first = http().GetLoginTransmitter();
    ASSERT_EQ(http().GetTransmotter(first->Id), first);
    auto* extra = http().CreateTransmotter<BaseHttpNetTransmitter>("http://127.0.0.1:1");
    EXPECT_NE(extra->Id, first->Id);
    EXPECT_EQ(extra->m_baseUrl, "http://127.0.0.1:1");
    EXPECT_EQ(http().GetTransmotter(extra->Id), extra);
    EXPECT_EQ(http().GetTransmotter(-5), nullptr);

    server.SetFault("/sys/nowTime", FakeGameServer::Fault::Stall);
    first->RequestServerTime();
    ASSERT_TRUE(PumpUntil([&] { return server.StalledCount() == 1; }));
    http().Dispose();
    EXPECT_EQ(http().GetTransmotter(first->Id), nullptr);
    EXPECT_FALSE(first->IsDisposed());
    server.ReleaseStalls();
    ASSERT_TRUE(PumpUntil([&] { return Count(GlobalEventType::ReceiveServerTime) == 1; }));

    http().Init(server.BaseUrl(), nullptr);
    ASSERT_NE(http().GetLoginTransmitter(), nullptr);
    EXPECT_NE(http().GetLoginTransmitter()->Id, first->Id);
    EXPECT_EQ(HttpNetAcion::GetResponseActions(2)->size(), 1u);  // the defaults once again
}

}  // namespace HttpClientTests

namespace HttpClientTests {

// The default handlers on an error reply, and on a reply whose data does not map
// onto its record: the handler's line with the code, nothing passed on (but the
// two that always answer).
TEST_F(HttpClientTest, DefaultHandlersOnErrorReplies) {
    struct Case {
        int32_t id;
        std::string line;  // "" for the handlers that do nothing
        const char* message = nullptr;
    };
    const std::vector<Case> cases = {
        {2, "ServerTimeNetAction错误"},          {3, "LoginNetAction错误"},
        {4, "UpLoadPlayerDataNetAction错误"},    {6, "GetPlayerDataNetAction错误"},
        {8, "GetOtherPlayerDataNetAction错误"},  {12, "ReceiveGameDataVersion错误"},
        {14, "ReceiveCutoverLoginData错误"},     {15, "LoginOutNetActionc错误", GlobalEventType::ReceiveLoginOut},
        {17, "", GlobalEventType::ServerBindOver}, {18, "DataUploadedNetAction错误"},
        {19, "ReceiveUserAttachment错误"},
    };
    const std::vector<std::pair<std::string, int32_t>> replies = {
        {R"({"code":1004,"msg":"token missing","data":null})", 1004},
        {R"({"code":0,"msg":"ok","data":{"nowTime":"soon","uid":"x","token":5,"version":{"k":"v"},"data":7,"state":"s"}})",
         0},
    };
    for (const auto& [reply, code] : replies) {
        for (const Case& c : cases) {
            // 18's record has no data to map; the reader takes 19's list that is none as empty.
            if ((c.id == 18 || c.id == 19) && code == 0) continue;
            SCOPED_TRACE(std::to_string(c.id) + " " + reply);
            messages.clear();
            log.Clear();
            HttpNetAcion::DefaultAction(c.id)(reply);
            if (!c.line.empty()) {
                EXPECT_EQ(log.Count(c.line + std::to_string(code)), 1u);
            }
            if (c.message) {
                ASSERT_EQ(messages.size(), 1u);
                EXPECT_EQ(messages[0].name, c.message);
                const std::any& first = messages[0].args.at(0);
                EXPECT_EQ(c.id == 15 ? std::to_string(Int(first)) : Text(first), c.id == 15 ? "-1" : reply);
            } else {
                EXPECT_TRUE(messages.empty());
            }
        }
    }
    EXPECT_FALSE(WebRequestManager::Instance().RequestHeaders().has_value());  // no token was set
    EXPECT_TRUE(GameDataVersionMgr::Instance().ServerVersions().empty());

    // A key the version map lacks: the line (its version counts as 0).
    log.Clear();
    HttpNetAcion::GetPlayerDataNetAction(R"({"code":0,"msg":"ok","data":{"data":{"K":"{}"},"version":{}}})");
    EXPECT_EQ(log.Count("GameData:[K]数据的服务器版本未找到"), 1u);
}

}  // namespace HttpClientTests

namespace HttpClientTests {

// A model that keeps the server times it is handed.
class ClockModel : public DataManagerBase {
public:
    void OnInit() override {}
    void OnSave() override {}
    void OnRelease() override {}
    void SynServerTime(int64_t ms) override { times.push_back(ms); }
    std::vector<int64_t> times;
};
class ZetaModel : public ClockModel {};
class AlphaModel : public ClockModel {};
class LocalOnlyModel : public ClockModel {};

// The version request names the synced models in the pool's order; the server
// time reaches every model.
TEST_F(HttpClientTest, TheDataModelsInTheVersionRequestAndTheServerTime) {
    DataManagerPool& pool = DataManagerPool::Instance();
    auto zeta = std::make_shared<ZetaModel>();
    auto local = std::make_shared<LocalOnlyModel>();
    auto alpha = std::make_shared<AlphaModel>();
    pool.AddModel(zeta, false);
    pool.AddModel(local, false);
    pool.AddModel(alpha, false);
    local->AutoSyn = false;
    server.SetNowTime(1'700'000'000'000);
    http().RequestGameDataVersion();
    http().RequestServerTime();
    ASSERT_TRUE(PumpUntil([&] { return Count(GlobalEventType::ReceiveServerTime) == 1 && messages.size() >= 3; }));
    const auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].body, R"({"keys":["ZetaModel","AlphaModel"]})");
    for (const auto* model : {static_cast<ClockModel*>(zeta.get()), static_cast<ClockModel*>(local.get()),
                              static_cast<ClockModel*>(alpha.get())})
        EXPECT_EQ(model->times, (std::vector<int64_t>{1'700'000'000'000}));
}

}  // namespace HttpClientTests
