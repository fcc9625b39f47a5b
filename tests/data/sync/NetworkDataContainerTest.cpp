// The upload queue: packets by size, timed and pushed sends, and what each result
// message does, over real HTTP to the fake game server where results matter.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/sync/PlayerDataServer.h"
#include "platform/Time.h"
#include "tests/data/sync/CloudSaveFixture.h"

namespace CloudSaveTests {

using TestSupport::FakeGameServer;

class UploadQueueTest : public CloudSaveTest {
protected:
    void SetUp() override {
        CloudSaveTest::SetUp();
        Fresh();
        LogIn("u1");
        game.ClearRequests();
    }
    // A new queue whose sends are only the pushed ones.
    static void Fresh() {
        pool().OnInit();
        pool().SetAutoSaveToServer(false);
    }
    // Queues a text of the size under the key "K<size><suffix>".
    static void QueueOfSize(int size, const std::string& suffix = "", const std::string& filler = "x") {
        std::string text;
        while (static_cast<int>(text.size()) < size) text += filler;
        queue().AddOrUpdateData("K" + std::to_string(size) + suffix, text);
    }
    // Waits until every packet handed over has its result.
    bool WaitForResults() {
        return ServerTests::PumpUntil([] { return queue().PendingGroups().empty(); });
    }
    static std::vector<std::vector<int>> GroupSizes() {
        std::vector<std::vector<int>> sizes;
        for (const auto& group : queue().BuildGroups()) {
            sizes.emplace_back();
            for (const NetworkDataEntry* e : group) sizes.back().push_back(e->size);
        }
        return sizes;
    }
};

// Values above 8192 bytes travel alone and first; the others fill packets
// first-fit in descending size up to 8192 bytes. Sizes are UTF-8 bytes.
TEST_F(UploadQueueTest, PacketsBySize) {
    struct Case {
        const char* what;
        std::vector<int> sizes;
        std::vector<std::vector<int>> packets;
        size_t alone;  // values above the limit
    };
    const std::vector<Case> cases = {
        {"nothing waiting", {}, {}, 0},
        {"exactly the limit joins a group", {8192, 1}, {{8192}, {1}}, 0},
        {"two halves share", {4096, 4096}, {{4096, 4096}}, 0},
        {"one byte over", {4096, 4097}, {{4097}, {4096}}, 0},
        {"large ones alone, first", {300, 3000, 9000, 5000}, {{9000}, {5000, 3000}, {300}}, 1},
        {"the last one fits", {9000, 5000, 3000, 100}, {{9000}, {5000, 3000, 100}}, 1},
        {"two large ones", {8193, 20000}, {{20000}, {8193}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        for (size_t i = 0; i < c.sizes.size(); ++i) QueueOfSize(c.sizes[i], "-" + std::to_string(i));
        log_.Clear();
        EXPECT_EQ(GroupSizes(), c.packets);
        EXPECT_EQ(log_.Count("开始分组更新的数据"), 1u);
        EXPECT_EQ(log_.Count("分组完成"), 1u);
        EXPECT_EQ(log_.Count("数据类大小大于10KB，单独分组"), c.alone);
        EXPECT_EQ(log_.Count("第" + std::to_string(c.packets.size()) + "组"), c.packets.empty() ? 0u : 1u);
    }
    // A text's size is its bytes: 2049 two-byte characters do not fit beside 4096.
    Fresh();
    QueueOfSize(4098, "", "\xC3\xA9");
    QueueOfSize(4096);
    EXPECT_EQ(GroupSizes(), (std::vector<std::vector<int>>{{4098}, {4096}}));
}

// Each packet is one upload request; its success hands the entries over for good.
TEST_F(UploadQueueTest, EachPacketIsOneRequest) {
    for (int size : {300, 3000, 9000, 5000}) QueueOfSize(size);
    queue().PushData();
    ASSERT_EQ(queue().PendingGroups().size(), 3u);
    ASSERT_TRUE(WaitForResults());
    std::set<std::vector<std::string>> bodies;
    for (const auto& r : RequestsOf("/data/private/update")) bodies.insert(UploadKeysOf(r));
    EXPECT_EQ(bodies, (std::set<std::vector<std::string>>{{"K9000"}, {"K3000", "K5000"}, {"K300"}}));
    for (const NetworkDataEntry& e : queue().Entries()) EXPECT_EQ(e.state, 0) << e.key;
    EXPECT_EQ(game.DataOf("u1").size(), 4u);
    // Nothing waits now: later sends make no request.
    queue().PushData();
    ServerTests::PumpFrames(20);
    EXPECT_EQ(RequestsOf("/data/private/update").size(), 3u);
}

// A key queued three times before a send: one entry, one transfer, the last text.
TEST_F(UploadQueueTest, AKeyQueuedOftenIsSentOnceWithItsLastText) {
    for (const char* text : {"one", "two", "three"}) queue().AddOrUpdateData("AModel", text);
    ASSERT_EQ(queue().Entries().size(), 1u);
    EXPECT_EQ(log_.Count("NetworkDataContainer:新增网络发送数据缓存key：[AModel]  value[len=3]"), 1u);
    EXPECT_EQ(log_.Count("NetworkDataContainer:更新网络发送数据缓存key：[AModel]  value["), 2u);
    queue().PushData();
    ASSERT_TRUE(WaitForResults());
    EXPECT_EQ(RequestsOf("/data/private/update").size(), 1u);
    EXPECT_EQ(game.DataOf("u1").at("AModel").json, "three");
}

// A failed packet (any of the failure messages) puts its entries back to waiting
// and they go out at the next send; an entry queued again while its packet
// travelled keeps its newer text and is sent once.
TEST_F(UploadQueueTest, AFailedPacketIsSentAgain) {
    struct Case {
        FakeGameServer::Fault fault;
        const char* message;
    };
    const std::vector<Case> cases = {
        {FakeGameServer::Fault::Status500, GlobalEventType::HttpWebRequestError},
        {FakeGameServer::Fault::NotJson, GlobalEventType::HttpWebRequestError},
        {FakeGameServer::Fault::Busy, GlobalEventType::HttpServerErrorCode},
    };
    for (bool queuedAgain : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.message) + (queuedAgain ? " queued again" : ""));
            Fresh();
            game.ClearRequests();
            log_.Clear();
            messages.clear();
            game.SetFault("/data/private/update", c.fault);
            queue().AddOrUpdateData("AModel", "old");
            queue().PushData();
            if (queuedAgain) queue().AddOrUpdateData("AModel", "new");
            ASSERT_TRUE(WaitForResults());
            EXPECT_EQ(Count(c.message), 1u);
            ASSERT_EQ(queue().Entries().size(), 1u);
            EXPECT_EQ(queue().Entries()[0].state, 1);
            EXPECT_EQ(log_.Count("NetworkDataContainer:改变数据类[AModel]的状态，等待重发"), queuedAgain ? 0u : 1u);
            EXPECT_EQ(log_.Count("] 发送成功[False]"), 1u);
            queue().PushData();
            ASSERT_TRUE(WaitForResults());
            ServerTests::PumpFrames(5);
            EXPECT_EQ(RequestsOf("/data/private/update").size(), 2u);
            EXPECT_EQ(game.DataOf("u1").at("AModel").json, queuedAgain ? "new" : "old");
            EXPECT_EQ(queue().Entries()[0].state, 0);
        }
    }
}

// Results of other requests reach the listeners too and are told apart by serial
// id; the manager path's messages (without a serial id) are not the queue's.
TEST_F(UploadQueueTest, ResultsOfOtherRequests) {
    queue().AddOrUpdateData("AModel", "text");
    game.SetFault("/data/private/update", FakeGameServer::Fault::Stall);
    queue().PushData();
    ASSERT_TRUE(ServerTests::PumpUntil([&] { return game.StalledCount() == 1; }));
    const int serial = queue().PendingGroups().at(0).serialId;

    // Another request's success and failure.
    HttpManager::Instance().RequestServerTime();
    ASSERT_TRUE(ServerTests::PumpUntil([&] { return Count(GlobalEventType::HttpServerSuccess) == 1; }));
    game.SetFault("/sys/nowTime", FakeGameServer::Fault::Status500);
    HttpManager::Instance().RequestServerTime();
    ASSERT_TRUE(ServerTests::PumpUntil([&] { return Count(GlobalEventType::HttpWebRequestError) == 1; }));
    const int other = ServerTests::Int(messages.back().args.at(3));
    EXPECT_NE(other, serial);
    EXPECT_EQ(log_.Count("NetworkDataContainer：" + std::to_string(other) + "未找到对象"), 1u);
    // The manager's own path: a failure with three arguments.
    game.SetFault("/sys/nowTime", FakeGameServer::Fault::Status500, -1);
    HttpManager::Instance().Send(2);
    const auto threeArguments = [&] {
        for (const auto& m : messages)
            if (m.name == GlobalEventType::HttpWebRequestError && m.args.size() == 3) return true;
        return false;
    };
    ASSERT_TRUE(ServerTests::PumpUntil(threeArguments));
    game.ClearFaults();
    // Every result with a serial id has its line; only the queue's own has a record.
    size_t withSerial = 0, failures = 0;
    for (const auto& m : messages) {
        failures += m.name != GlobalEventType::HttpServerSuccess && m.args.size() == 4;
        withSerial += (m.name == GlobalEventType::HttpServerSuccess && m.args.size() == 1) || m.args.size() == 4;
    }
    EXPECT_EQ(log_.Count("未找到对象"), failures);
    EXPECT_EQ(log_.Count("发送成功["), withSerial);
    ASSERT_EQ(queue().PendingGroups().size(), 1u);
    EXPECT_EQ(queue().Entries()[0].state, 0);

    game.ReleaseStalls();
    ASSERT_TRUE(WaitForResults());
    EXPECT_EQ(log_.Count("NetworkDataContainer:发送数据包[" + std::to_string(serial) + "] 发送成功[True]"), 1u);
    EXPECT_EQ(queue().Entries()[0].state, 0);
}

// Timed sends every 3 s of unscaled time, PushData, the switch and Dispose, with
// the upload route replaced by a recorder.
TEST_F(UploadQueueTest, WhenItSends) {
    std::vector<double> sends;
    TestSupport::WithoutHook route(PlayerDataServer::UpLoadPlayerDataRoute);
    PlayerDataServer::UpLoadPlayerDataRoute = [&](const std::map<std::string, std::string>&) {
        sends.push_back(Engine::Time::unscaledTime());
        return static_cast<int>(sends.size());
    };
    // Every frame offers what waits; the entry waits again after each send.
    const auto waitAgain = [] { queue().AddOrUpdateData("AModel", "t"); };
    const double t0 = Engine::Time::unscaledTime();
    pool().OnInit();
    log_.Clear();
    waitAgain();
    Engine::EngineLoop::Step(8.0f);  // the first frame sends at once
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_FLOAT_EQ(queue().NextSendTime(), static_cast<float>(t0 + 11.0));
    waitAgain();
    Engine::EngineLoop::Step(2.0f);  // t0 + 10
    EXPECT_EQ(sends.size(), 1u);
    queue().PushData();  // now, and the next timed send moves to t0 + 14
    EXPECT_EQ(sends.size(), 2u);
    EXPECT_FLOAT_EQ(queue().NextSendTime(), static_cast<float>(t0 + 14.0));
    waitAgain();
    Engine::EngineLoop::Step(3.75f);  // t0 + 13.75
    EXPECT_EQ(sends.size(), 2u);
    Engine::EngineLoop::Step(0.5f);  // t0 + 14.25
    EXPECT_EQ(sends.size(), 3u);

    // Switched off: only PushData sends; on again, a past send time sends at the
    // next frame.
    pool().SetAutoSaveToServer(false);
    EXPECT_EQ(log_.Count("NetworkDataContainer:设置是否自动上传服务器：[False]"), 1u);
    waitAgain();
    Engine::EngineLoop::Step(10.0f);
    EXPECT_EQ(sends.size(), 3u);
    pool().PushDataToServer();
    EXPECT_EQ(sends.size(), 4u);
    waitAgain();
    pool().SetAutoSaveToServer(true);
    Engine::EngineLoop::Step(0.25f);
    EXPECT_EQ(sends.size(), 5u);

    // Disposed: no timed send and no result reaches it.
    waitAgain();
    queue().Dispose();
    EXPECT_TRUE(queue().IsDisposed());
    Engine::EngineLoop::Step(10.0f);
    Engine::EngineLoop::Step(10.0f);
    EXPECT_EQ(sends.size(), 5u);
    log_.Clear();
    ObjectArray failure{std::string("e"), std::string("u"), int32_t{4}, int32_t{5}};
    MsgDispatcher::SendMessage(GlobalEventType::HttpWebRequestError, &failure);
    EXPECT_EQ(log_.Count("NetworkDataContainer"), 0u);
}

// A sync that waits on the queue: nothing waiting logs the grouping lines at each
// timed send and sends nothing.
TEST_F(UploadQueueTest, NothingWaitingSendsNothing) {
    pool().OnInit();
    log_.Clear();
    for (int i = 0; i < 3; ++i) Engine::EngineLoop::Step(3.5f);
    EXPECT_EQ(log_.Count("开始分组更新的数据"), 3u);
    EXPECT_EQ(log_.Count("分组完成"), 3u);
    ServerTests::PumpFrames(5);
    EXPECT_TRUE(RequestsOf("/data/private/update").empty());
}

}  // namespace CloudSaveTests
