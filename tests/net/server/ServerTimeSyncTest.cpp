// The server clock over real HTTP to the fake game server, on the engine's frame
// clock: the local clock before the first reply, the reply's time as the base, the
// 10-second schedule on unscaled time, and the start without the client.
#include "net/server/ServerTimeSync.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "core/events/GlobalEventType.h"
#include "core/events/MsgDispatcher.h"
#include "net/NetTypes.h"
#include "net/server/HttpManager.h"
#include "platform/Engine.h"
#include "platform/HttpTransport.h"
#include "platform/Time.h"
#include "tests/ads_analytics/ReportFixture.h"
#include "tests/support/FakeGameServer.h"

namespace ServerTimeTests {

using namespace GameFramework;
using TestSupport::FakeGameServer;

class ServerTimeSyncTest : public ReportTest::ReportFixture {
protected:
    static constexpr int64_t kServerNow = 1'800'000'000'123;
    // A frame step that keeps a fraction of a second in the real-time clock.
    static constexpr float kStep = 0.0135f;

    void SetUp() override {
        ReportFixture::SetUp();
        RegisterNetTypes();
        Engine::HttpTransport::Install(Engine::HttpTransportOptions{});
        server.SetNowTime(kServerNow);
        updates_ = MsgDispatcher::AddScopedEventListener("TimeUpdateByServer", [this](ObjectArray*) { ++byServer; });
    }
    void TearDown() override {
        ServerTimeSync::ResetForTests();
        if (WebRequestManager::HasInstance()) WebRequestManager::Instance().Shutdown();
        Engine::HttpTransport::Uninstall();
        Engine::Time::setTimeScale(1);
        updates_ = {};
        ReportFixture::TearDown();
    }
    static ServerTimeSync& clock() { return ServerTimeSync::Instance(); }
    static bool PumpUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Engine::EngineLoop::Step(kStep);
        }
        return done();
    }
    size_t TimeRequests() const {
        size_t n = 0;
        for (const auto& r : server.Requests()) n += r.path == "/sys/nowTime";
        return n;
    }

    FakeGameServer server;
    int byServer = 0;

private:
    MsgDispatcher::ScopedListener updates_;
};

TEST_F(ServerTimeSyncTest, LocalClockUntilTheFirstReplyThenTheServers) {
    Engine::EngineLoop::Step(0.5f);  // some real time before the start
    clock().OnInitWithURL(server.BaseUrl());
    const int64_t before = ServerTimeSync::GetLocalUnixMilliseconds();
    clock().OnInit();
    const int64_t after = ServerTimeSync::GetLocalUnixMilliseconds();
    EXPECT_EQ(log.Count("ServerTimeSync OnInit"), 1u);
    EXPECT_EQ(log.Count("SyncServerTime!!!"), 1u);

    // Before the reply: the phone's UTC time at the start, advanced by the real time since.
    Engine::EngineLoop::Step(0.25f);
    bool isServer = true;
    for (int call = 1; call <= 2; ++call) {
        const int64_t now = clock().GetServerTime(isServer);
        EXPECT_FALSE(isServer);
        // (a millisecond either way: the frame clock adds up binary fractions)
        EXPECT_GE(now, before + 249);
        EXPECT_LE(now, after + 251);
        EXPECT_EQ(log.Count("now is local time"), static_cast<size_t>(call));
    }

    ASSERT_TRUE(PumpUntil([&] { return clock().IsReceived(); }));
    EXPECT_EQ(byServer, 1);
    EXPECT_EQ(log.Count("ServerTimeSync ReceiveServerTime"), 1u);
    // Read at the moment of the reply: the server's time to the millisecond, though
    // the real-time clock stands within a second.
    const double realtime = Engine::Time::realtimeSinceStartup();
    ASSERT_NE(realtime, static_cast<double>(static_cast<int64_t>(realtime)));
    EXPECT_EQ(clock().GetServerTime(isServer), kServerNow);
    EXPECT_TRUE(isServer);
    Engine::EngineLoop::Step(1.5f);
    EXPECT_NEAR(static_cast<double>(clock().GetServerTime(isServer)), static_cast<double>(kServerNow + 1500), 1.0);
    EXPECT_EQ(log.Count("now is local time"), 2u);
}

// The schedule runs on unscaled time, a time scale of 0 included; a second reply
// moves the base and sends no second "TimeUpdateByServer"; OnDispose ends it.
TEST_F(ServerTimeSyncTest, EveryTenSecondsOfUnscaledTime) {
    clock().OnInitWithURL(server.BaseUrl());
    clock().OnInit();
    clock().OnInit();  // only the first counts
    ASSERT_TRUE(PumpUntil([&] { return clock().IsReceived(); }));
    ASSERT_EQ(TimeRequests(), 1u);

    Engine::Time::setTimeScale(0);
    server.SetNowTime(kServerNow + 60'000);
    for (int i = 0; i < 20; ++i) Engine::EngineLoop::Step(0.5f);  // 10 s after well under 10 s
    EXPECT_EQ(log.Count("CheckTime==10"), 1u);
    ASSERT_TRUE(PumpUntil([&] { return TimeRequests() == 2 && log.Count("ServerTimeSync ReceiveServerTime") == 2; }));
    bool isServer = false;
    EXPECT_EQ(clock().GetServerTime(isServer), kServerNow + 60'000);
    EXPECT_EQ(byServer, 1);

    // A failed request keeps the last base; the next follows on schedule.
    server.SetFault("/sys/nowTime", FakeGameServer::Fault::Status503);
    for (int i = 0; i < 20; ++i) Engine::EngineLoop::Step(0.5f);
    ASSERT_TRUE(PumpUntil([&] { return log.Count("HTTP/1.1 503") > 0; }));
    EXPECT_EQ(log.Count("ServerTimeSync ReceiveServerTime"), 2u);

    clock().OnDispose();
    EXPECT_EQ(clock().HandleId(), -1);
    const size_t sent = TimeRequests();
    for (int i = 0; i < 30; ++i) Engine::EngineLoop::Step(0.5f);
    clock().OnInit();  // stays stopped
    for (int i = 0; i < 30; ++i) Engine::EngineLoop::Step(0.5f);
    EXPECT_EQ(TimeRequests(), sent);
    EXPECT_EQ(log.Count("ServerTimeSync OnInit"), 1u);
}

// Without OnInitWithURL the client is not initialised: the start writes the
// client's line, sends nothing, and the clock runs on the phone's time.
TEST_F(ServerTimeSyncTest, OnInitWithoutTheClientSendsNothing) {
    clock().OnInit();
    EXPECT_EQ(log.Count(HttpManager::kNotInitialised), 1u);
    for (int i = 0; i < 10; ++i) Engine::EngineLoop::Step(0.5f);  // 5 s
    EXPECT_FALSE(HttpManager::Instance().IsInit());
    EXPECT_EQ(WebRequestManager::HasInstance() ? WebRequestManager::Instance().GetAllWebRequestInfos().size() : 0u,
              0u);
    EXPECT_TRUE(server.Requests().empty());
    bool isServer = true;
    const int64_t now = clock().GetServerTime(isServer);
    EXPECT_FALSE(isServer);
    EXPECT_NEAR(static_cast<double>(now), static_cast<double>(ServerTimeSync::GetLocalUnixMilliseconds() + 5000), 2000);
}

}  // namespace ServerTimeTests
