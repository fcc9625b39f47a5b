// The fake game server the client tests run against, through a plain HTTP client:
// its token rules on every data path, the per-user store, the scripted faults and
// the request record.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <boost/json.hpp>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "net/server/HttpProtocolType.h"
#include "tests/support/FakeGameServer.h"

namespace {

using TestSupport::FakeGameServer;
namespace json = boost::json;

class FakeGameServerTest : public ::testing::Test {
protected:
    struct Reply {
        int status = 0;  // 0: no reply (the connection failed or timed out)
        std::string body;
        // The envelope's code (none when the body is no JSON object with an integer code).
        std::optional<int64_t> code() const {
            boost::system::error_code ec;
            json::value v = json::parse(body, ec);
            if (ec || !v.is_object() || !v.as_object().contains("code") || !v.as_object().at("code").is_int64())
                return std::nullopt;
            return v.as_object().at("code").as_int64();
        }
        json::value data() const { return json::parse(body).as_object().at("data"); }
    };
    Reply Call(const std::string& path, const std::optional<std::string>& body, const std::optional<std::string>& token,
               int readTimeoutMs = 5000) {
        httplib::Client client(server.BaseUrl());
        client.set_read_timeout(readTimeoutMs / 1000, (readTimeoutMs % 1000) * 1000);
        httplib::Headers headers;
        if (token) headers.emplace("token", *token);
        httplib::Result r = body ? client.Post(path.c_str(), headers, *body, "application/json;charset=UTF-8")
                                 : client.Get(path.c_str(), headers);
        if (!r) return {};
        return {r->status, r->body};
    }
    std::string Login(const std::string& userId, const std::string& device = "dev1") {
        Reply r = Call("/auth/login", R"({"userId":")" + userId + R"(","deviceID":")" + device + R"("})", std::nullopt);
        EXPECT_EQ(r.code(), 0) << r.body;
        return std::string(r.data().at("token").as_string());
    }
    FakeGameServer server;
};

TEST_F(FakeGameServerTest, EveryDataPathChecksTheToken) {
    const std::string first = Login("u1");
    const std::string second = Login("u1");  // replaces the first
    const std::string other = Login("u2");
    Call("/data/unreg", R"({"mode":1,"userId":"u2"})", other);
    struct Case {
        const char* what;
        std::optional<std::string> token;
        int64_t code;
    };
    const std::vector<Case> cases = {
        {"no token", std::nullopt, 1004},
        {"an empty token", std::string(), 1004},
        {"a token never issued", std::string("tk-forged"), 1006},
        {"the token of a user logged out", other, 1006},
        {"a token replaced by a newer login", first, 1019},
    };
    // Every data path, the log-out last (it ends the token).
    std::vector<std::string> paths;
    for (const auto& entry : GameFramework::HttpProtocol::Table())
        if (entry.path && std::string(entry.path).rfind("/data/", 0) == 0) paths.emplace_back(entry.path);
    std::stable_partition(paths.begin(), paths.end(), [](const std::string& p) { return p != "/data/unreg"; });
    ASSERT_EQ(paths.size(), 15u);
    for (const std::string& path : paths) {
        for (const Case& c : cases) {
            SCOPED_TRACE(path + ": " + c.what);
            EXPECT_EQ(Call(path, std::string(R"({"keys":[]})"), c.token).code(), c.code);
        }
        SCOPED_TRACE(path);
        const auto code = Call(path, std::string(R"({"keys":[],"Datas":{},"userId":"acc"})"), second).code();
        ASSERT_TRUE(code);
        EXPECT_EQ(*code, 0);
    }
    EXPECT_EQ(Call("/data/private/get", std::string(R"({"keys":[]})"), second).code(), 1006);
    // The paths without a token.
    EXPECT_EQ(Call("/sys/nowTime", std::nullopt, std::nullopt).code(), 0);
    EXPECT_EQ(Call("/auth/unsafe/bind", R"({"userId":"u3","guestUserId":"u1"})", std::nullopt).code(), 0);
    EXPECT_EQ(Call("/auth/login", R"({"deviceID":"d"})", std::nullopt).code(), FakeGameServer::kBadBody);
    EXPECT_EQ(Call("/nowhere", std::nullopt, std::nullopt).status, 404);
}

TEST_F(FakeGameServerTest, UploadsRaiseVersionsInTheirUsersStore) {
    server.SetNowTime(1767225600123);
    EXPECT_EQ(Call("/sys/nowTime", std::nullopt, std::nullopt).data().at("nowTime").as_int64(), 1767225600123);
    const std::string a = Login("u1");
    const std::string b = Login("u2");
    Reply up = Call("/data/private/update", R"({"Datas":{"LevelModel":"{\"lv\":1}","ShopModel":"{}"}})", a);
    EXPECT_EQ(json::serialize(up.data()), R"({"version":{"LevelModel":1,"ShopModel":1}})");
    up = Call("/data/private/update", R"({"Datas":{"LevelModel":"{\"lv\":2}"}})", a);
    EXPECT_EQ(json::serialize(up.data()), R"({"version":{"LevelModel":2}})");

    EXPECT_EQ(json::serialize(Call("/data/private/get", R"({"keys":["LevelModel","Missing"]})", a).data()),
              R"({"data":{"LevelModel":"{\"lv\":2}"},"version":{"LevelModel":2}})");
    EXPECT_EQ(json::serialize(Call("/data/private/version", R"({"keys":["LevelModel","ShopModel"]})", a).data()),
              R"({"version":{"LevelModel":2,"ShopModel":1}})");
    EXPECT_EQ(json::serialize(Call("/data/private/get", R"({"keys":["LevelModel"]})", b).data()),
              R"({"data":{},"version":{}})");
    const auto uid = server.UidOf("u1");
    ASSERT_TRUE(uid);
    EXPECT_EQ(json::serialize(Call("/data/visit/get", R"({"uid":)" + std::to_string(*uid) + R"(,"keys":["ShopModel"]})", b)
                                  .data()),
              R"({"uid":)" + std::to_string(*uid) + R"(,"data":{"ShopModel":"{}"}})");
    EXPECT_EQ(server.DataOf("u1").at("LevelModel"), (FakeGameServer::StoredData{R"({"lv":2})", 2}));

    // A later login reports the data; a bind to a new account takes it over.
    const json::value again = Call("/auth/login", R"({"userId":"u1","deviceID":"dev2"})", std::nullopt).data();
    EXPECT_EQ(again.at("isNewPlayer").as_bool(), false);
    EXPECT_EQ(again.at("isDataUploaded").as_bool(), true);
    EXPECT_EQ(again.at("isNewDevice").as_bool(), true);
    const std::string token = std::string(again.at("token").as_string());
    const Reply bound = Call("/data/bind", R"({"userId":"acc","guestUserId":"u1","guestUid":1,"keepGuestUserId":false,)"
                                           R"("attachment":"note"})",
                             token);
    ASSERT_EQ(bound.code(), 0);
    EXPECT_EQ(bound.data().at("token").as_string(), *server.TokenOf("acc"));
    EXPECT_EQ(server.DataOf("acc").size(), 2u);
    EXPECT_TRUE(server.DataOf("u1").empty());
    EXPECT_EQ(json::serialize(Call("/data/attachment/get", std::nullopt, *server.TokenOf("acc")).data()),
              R"({"list":[{"attachment":"note","userId":"acc"}]})");
}

TEST_F(FakeGameServerTest, ScriptedFaults) {
    struct Case {
        FakeGameServer::Fault fault;
        int status;  // 0: no reply
        const char* body;
    };
    const std::vector<Case> cases = {
        {FakeGameServer::Fault::NotJson, 200, "<html><body>busy</body></html>"},
        {FakeGameServer::Fault::NotEnvelope, 200, R"({"code":"0","msg":"ok","data":{}})"},
        {FakeGameServer::Fault::Status500, 500, "Internal Server Error"},
        {FakeGameServer::Fault::Status503, 503, "Service Unavailable"},
        {FakeGameServer::Fault::Busy, 200, R"({"code":1005,"msg":"busy","data":{}})"},
        {FakeGameServer::Fault::ClosedMidReply, 0, ""},
        {FakeGameServer::Fault::Stall, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        server.SetFault("/sys/nowTime", c.fault);
        const Reply faulty = Call("/sys/nowTime", std::nullopt, std::nullopt, 300);
        EXPECT_EQ(faulty.status, c.status);
        EXPECT_EQ(faulty.body, c.body);
        if (c.fault == FakeGameServer::Fault::Stall) {
            EXPECT_EQ(server.StalledCount(), 1);
            server.ReleaseStalls();
        }
        // One use: the next request is answered.
        EXPECT_EQ(Call("/sys/nowTime", std::nullopt, std::nullopt).code(), 0);
    }
    // A fault for every request of its path, and for that path only.
    server.SetFault("/data/private/get", FakeGameServer::Fault::Status503, -1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Call("/data/private/get", std::string("{}"), std::nullopt).status, 503);
    EXPECT_EQ(Call("/data/private/version", std::string("{}"), std::nullopt).code(), 1004);
    server.ClearFaults();
    EXPECT_EQ(Call("/data/private/get", std::string("{}"), std::nullopt).code(), 1004);
}

TEST_F(FakeGameServerTest, EveryRequestIsRecorded) {
    server.SetFault("/data/user/ext", FakeGameServer::Fault::Status500);
    Call("/data/user/ext", std::string(R"({"userExt":"x"})"), std::string("tk"));
    Call("/sys/nowTime", std::nullopt, std::nullopt);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/data/user/ext");
    EXPECT_EQ(requests[0].body, R"({"userExt":"x"})");
    EXPECT_EQ(requests[0].Header("TOKEN"), "tk");
    EXPECT_EQ(requests[0].Header("content-type"), "application/json;charset=UTF-8");
    EXPECT_EQ(requests[0].Header("REMOTE_ADDR"), std::nullopt);
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[1].body, "");
    EXPECT_EQ(requests[1].Header("token"), std::nullopt);
    server.ClearRequests();
    EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
