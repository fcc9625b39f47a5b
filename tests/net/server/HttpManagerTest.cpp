// The game-server client before it is initialised and after Dispose: no request
// leaves, each operation says why, and the cloud-save sync's routes reach it (or
// the stand-in tests install in its place).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/log/CLog.h"
#include "data/sync/PlayerDataServer.h"
#include "net/NetTypes.h"
#include "net/server/HttpManager.h"
#include "net/web/WebRequestManager.h"
#include "platform/Log.h"
#include "tests/support/FrameworkTest.h"

namespace {

using namespace GameFramework;

class HttpManagerTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        NetTypes::ResetForTests();
        RegisterNetTypes();
        if (!CLog::IsShowLog()) CLog::SetIsShowLog(true);
    }
    void TearDown() override {
        NetTypes::ResetForTests();
        EngineTest::TearDown();
    }
    static size_t Queued() { return WebRequestManager::Instance().GetAllWebRequestInfos().size(); }
    const std::map<std::string, std::string> datas{{"LevelModel", "{}"}};
};

// Every request operation, before Init and after Dispose: the line, -1 where an id
// is given, nothing queued.
TEST_F(HttpManagerTest, UninitialisedRequestsAreNotSent) {
    HttpManager& http = HttpManager::Instance();
    struct Case {
        const char* what;
        std::function<int32_t()> call;  // an operation without a result gives 0
        bool givesId = false;
    };
    const std::vector<Case> cases = {
        {"RequestServerTime", [&] { return http.RequestServerTime(), 0; }},
        {"UpLoadPlayerData", [&] { return http.UpLoadPlayerData(datas); }, true},
        {"AddUpLoadPlayerData", [&] { return http.AddUpLoadPlayerData("LevelModel", "{}"), 0; }},
        {"GetPlayerData", [&] { return http.GetPlayerData({"LevelModel"}), 0; }},
        {"RequestGameDataVersion", [&] { return http.RequestGameDataVersion(), 0; }},
        {"RequestCutoverLoginData", [&] { return http.RequestCutoverLoginData("acc", "u1", 10001), 0; }},
        {"UploadUserExtNet", [&] { return http.UploadUserExtNet("ext"), 0; }},
        {"UploadUserExtNet empty", [&] { return http.UploadUserExtNet(""), 0; }},
        {"Send", [&] { return http.Send(2), 0; }},
        {"route: upload", [&] { return PlayerDataServer::UpLoadPlayerData(datas); }, true},
        {"route: data", [&] { return PlayerDataServer::GetPlayerData({"LevelModel"}), 0; }},
        {"route: add upload", [&] { return PlayerDataServer::AddUpLoadPlayerData("LevelModel", "{}"), 0; }},
        {"route: versions", [&] { return PlayerDataServer::RequestGameDataVersion(), 0; }},
    };
    for (const bool disposed : {false, true}) {
        if (disposed) {
            http.Init("http://127.0.0.1:1", nullptr);
            ASSERT_NE(http.GetLoginTransmitter(), nullptr);
            http.Dispose();
            EXPECT_EQ(http.GetLoginTransmitter(), nullptr);
            EXPECT_FALSE(http.IsInit());
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (disposed ? " after Dispose" : " before Init"));
            Engine::LogCapture log;
            const int32_t result = c.call();
            EXPECT_EQ(result, c.givesId ? -1 : 0);
            EXPECT_EQ(log.Count(HttpManager::kNotInitialised), 1u);
            EXPECT_EQ(log.Count("字段不能为空"), 0u);  // the client's state is told first
            EXPECT_EQ(Queued(), 0u);
        }
    }
}

// While the client is not initialised a stand-in takes the cloud-save requests;
// once it is, the client does.
TEST_F(HttpManagerTest, TheStandInTakesTheCloudSaveRequestsBeforeInit) {
    Engine::LogCapture log;
    {
        TestSupport::RecordingServer server;
        EXPECT_EQ(PlayerDataServer::UpLoadPlayerData(datas), -1);
        PlayerDataServer::GetPlayerData({"LevelModel", "ShopModel"});
        EXPECT_EQ(server.uploads, (std::vector<std::map<std::string, std::string>>{datas}));
        EXPECT_EQ(server.dataRequests, (std::vector<std::vector<std::string>>{{"LevelModel", "ShopModel"}}));
        EXPECT_EQ(log.Count(HttpManager::kNotInitialised), 0u);

        HttpManager::Instance().Init("http://127.0.0.1:1", nullptr);
        EXPECT_GT(PlayerDataServer::UpLoadPlayerData(datas), 0);
        PlayerDataServer::GetPlayerData({"LevelModel"});
        EXPECT_EQ(server.uploads.size(), 1u);
        EXPECT_EQ(server.dataRequests.size(), 1u);
        EXPECT_EQ(Queued(), 2u);
        WebRequestManager::Instance().RemoveAllWebRequests();
        HttpManager::Instance().Dispose();
    }
    // The stand-in puts the previous state back: none.
    EXPECT_EQ(HttpManager::Instance().UpLoadPlayerData(datas), -1);
    EXPECT_EQ(log.Count(HttpManager::kNotInitialised), 1u);
}

}  // namespace
