// The game-server client's calls with and without a transmitter, reached from the
// cloud-save sync's routes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/log/CLog.h"
#include "data/sync/PlayerDataServer.h"
#include "net/HttpManager.h"
#include "platform/Log.h"
#include "tests/support/FrameworkTest.h"

namespace {

using namespace GameFramework;

class HttpManagerTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (!CLog::IsShowLog()) CLog::SetIsShowLog(true);
    }
    const std::map<std::string, std::string> datas{{"LevelModel", "{}"}};
};

TEST_F(HttpManagerTest, WithoutATransmitterNothingIsStartedOrKept) {
    Engine::LogCapture log;
    EXPECT_EQ(PlayerDataServer::UpLoadPlayerData(datas), -1);
    PlayerDataServer::GetPlayerData({"LevelModel"});
    EXPECT_EQ(log.Count("HttpManager未初始化，请求未发送：UpLoadPlayerData"), 1u);
    EXPECT_EQ(log.Count("HttpManager未初始化，请求未发送：GetPlayerData"), 1u);

    // A transmitter installed later sees only what is asked from then on.
    TestSupport::RecordingServer server;
    EXPECT_TRUE(server.uploads.empty());
    EXPECT_TRUE(server.dataRequests.empty());
}

TEST_F(HttpManagerTest, TheTransmitterGetsEveryRequest) {
    Engine::LogCapture log;
    {
        TestSupport::RecordingServer server;
        EXPECT_EQ(PlayerDataServer::UpLoadPlayerData(datas), -1);
        PlayerDataServer::GetPlayerData({"LevelModel", "ShopModel"});
        EXPECT_EQ(server.uploads, (std::vector<std::map<std::string, std::string>>{datas}));
        EXPECT_EQ(server.dataRequests, (std::vector<std::vector<std::string>>{{"LevelModel", "ShopModel"}}));
        EXPECT_EQ(log.Count("HttpManager未初始化"), 0u);
    }
    // The fake puts the previous state back: no transmitter again.
    EXPECT_EQ(HttpManager::Instance().UpLoadPlayerData(datas), -1);
    EXPECT_EQ(log.Count("HttpManager未初始化，请求未发送：UpLoadPlayerData"), 1u);
}

}  // namespace
