// The remote log's start line, and the lines the remote log collects: no path that
// handles a secret, a token or a player id writes it, nor a digest of it.
//
// The collector against a collection endpoint on 127.0.0.1 (cpp-httplib): what it
// keeps, what a batch holds, how replies, failures and the grace steer sending, the
// log switch, the time scale, the endpoint setting, and many threads logging while
// frames run.
#include "net/RemoteLogManager.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <regex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "core/lifecycle/GameFrameWorkQorv.h"
#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "core/settings/FrameworkSettings.h"
#include "core/settings/GameConst.h"
#include "data/userdata/GlobalData.h"
#include "data/userdata/UserDataPrefs.h"
#include "net/DomainIsolationMgr.h"
#include "net/LoginUserData.h"
#include "platform/Engine.h"
#include "platform/HttpTransport.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "sdk/Util.h"
#include "sdk/cache/CacheData.h"
#include "serialization/crypto/XXTEAHelper.h"
#include "tests/ads_analytics/ReportFixture.h"
#include "tests/support/FrameworkTest.h"
#include "tests/support/LoopbackServer.h"

namespace {

using namespace GameFramework;
using namespace GameFramework::JsonProperties;
using Engine::AndroidLibrary;

class RemoteLogManagerTest : public ReportTest::ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        UserDataPrefs::ResetForTests(true);  // the user store is loaded: the login id is kept
        FrameworkSettings::Set(GameConst::FileKeySetting, "fileKeyT");
    }
    // Writes the text, enciphered under the test's file key, as the login file.
    static void WriteLoginFile(const std::string& plain) {
        const auto enc = XXTEAHelper::Encrypt(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(plain.data()), plain.size()), "fileKeyT");
        TestSupport::WriteFile(Util::LoginUserInfoPath(), std::string(enc.begin(), enc.end()));
    }
};

TEST_F(RemoteLogManagerTest, TheStartLineWritesTheUserIdsLengthAlone) {
    struct Case {
        std::string id;
        const char* uid;
    };
    // A digest of a short number is undone by trying every number: only the length.
    for (const Case& c : {Case{"48213", "] uid len=5"}, Case{"", "] uid len=0"},
                          Case{"a1b2c3d4e5f6a7b8c9d0", "] uid len=20"}}) {
        SCOPED_TRACE(c.id);
        GlobalData::SetLoginUserID(c.id);
        // Unreadable login data holding the id: its length too.
        WriteLoginFile(c.id + " not json");
        log.Clear();
        RemoteLogManager::Instance()->LogInitInfo();
        EXPECT_FALSE(Util::ReadLoginUserInfo().has_value());
        const auto lines = log.Lines();
        ASSERT_EQ(log.Count("RemoteLog version["), 1u);
        EXPECT_EQ(log.Count(c.uid), 1u);
        EXPECT_EQ(log.Count("读取登陆用户数据失败：文件不是加密的JSON对象 len=" + std::to_string(c.id.size() + 9)), 1u);
        EXPECT_EQ(log.Count("md5="), 0u);
        if (!c.id.empty()) {
            for (const std::string& line : lines) EXPECT_EQ(line.find(c.id), std::string::npos) << line;
        }
    }
}

TEST_F(RemoteLogManagerTest, NoPathWritesAMarkerToAnyLine) {
    GameFrameWorkQorv::IsSkipNetReport = false;
    log.Clear();
    // The callbacks that log their payloads, each read as "get callback data: ".
    const char* object = ZelSDKManager::adsObjName;
    AndroidLibrary::SendCallback(object, "OnlineIsoCountryCodeCallback", R"({"result":"CN","token":"MARK-t"})");
    AndroidLibrary::SendCallback(object, "onlineParamLoadStateCallBack", R"({"code":"0","userId":"MARK-u"})");
    AndroidLibrary::SendCallback(object, "notifyScreenSizeChanged", R"({"token":"MARK-t","userId":"MARK-u"})");
    AndroidLibrary::SendCallback(object, "notifyScreenSizeChanged", "MARK-raw");
    Engine::EngineLoop::Step();
    (void)Util::DataParse(R"({"token":"MARK-t2","userId":"MARK-u2","gameName":"G"})");
    // Both lines of the net-info report.
    RM().ReportGameNetInfo(1, "https://user:MARK-PASSWD@h/x?token=MARK-TOKEN1", "ok", 0, "", 1);
    RM().ReportGameNetInfo(1, "file://user:MARK-PASSWD@h/x?token=MARK-TOKEN1", "ok", 0, "", 1);
    // The login id: its change events and the remote log's start line.
    GlobalData::SetLoginUserID("MARK-48213");
    GlobalData::SetLoginUserID("MARK-48214");
    ASSERT_EQ(GlobalData::LoginUserID(), "MARK-48214");
    RemoteLogManager::Instance()->LogInitInfo();
    // Other events that carry ids or stored data.
    RM().ReportSaveUserData("MARK-save");
    auto login = RM().GetNewReportJsonData<login_success>(true);
    login->login_uid = "MARK-uid";
    RM().NewReport_login_success(login.get());
    // The shared SDK cache with the device id, saved and read back.
    CacheDataUtility::LoadSDKCacheData();
    CacheDataUtility::SDKGlobalCacheData().dev_id = "MARK-dev";
    CacheDataUtility::SaveSDKGlobalCacheData();
    ASSERT_NE(TestSupport::ReadFile(CacheDataUtility::GlobalCacheFilePath()).find("MARK-dev"), std::string::npos);
    CacheDataUtility::ResetForTests();
    CacheDataUtility::LoadSDKCacheData();
    // Unreadable login data.
    WriteLoginFile(R"(["MARK-login"])");
    EXPECT_FALSE(Util::ReadLoginUserInfo().has_value());

    // Every path wrote its line ...
    for (const char* head : {"AppInfo:收到设备地区回调：{", "onlineParamLoadStateCallBack：{", "notifyScreenSizeChanged:{",
                             "notifyScreenSizeChanged:len=8", "get callback data: {",
                             "上报：OnNewEvent:key[<b>login_ReportGameNetInfo</b>]", "上报URL地址不合法：file://h/x?token=",
                             "上报：OnNewEvent:key[<b>login_userid_change</b>]--JsonProperties[len=", "RemoteLog version[",
                             "上报：OnNewEvent:key[<b>vantor_save_userdata</b>]--JsonProperties[len=",
                             "上报：OnNewEvent:key[<b>login_success</b>]--JsonProperties[len=", "缓存SDK全局数据:len=",
                             "读取SDK全局数据:len=", "读取登陆用户数据失败：文件不是加密的JSON对象 len="})
        EXPECT_GE(log.Count(head), 1u) << head;
    // ... and none wrote a marker, or a digest in its place.
    const auto lines = log.Lines();
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("MARK"), std::string::npos) << line;
        EXPECT_EQ(line.find("md5="), std::string::npos) << line;
    }
}

}  // namespace

namespace RemoteLogCollectTests {

using namespace GameFramework;
using Engine::AndroidLibrary;
using ordered = nlohmann::ordered_json;

// How the endpoint answers a batch. Silent answers nothing until the mode changes.
enum class Reply { Accept, AcceptNumber, Refuse, NotJson, Status500, Silent };

struct Post {
    std::string path, contentType, body;
};

class Endpoint {
public:
    Endpoint() {
        server_.server().new_task_queue = [] { return new httplib::ThreadPool(32); };
        server_.server().Post(RemoteLogManager::kCollectPath, [this](const httplib::Request& req, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            posts_.push_back({req.path, req.get_header_value("Content-Type"), req.body});
            changed_.wait(lock, [&] { return stopping_ || reply_ != Reply::Silent; });
            switch (stopping_ ? Reply::Status500 : reply_) {
                case Reply::Accept: res.set_content(R"({"code":"0","msg":"ok"})", "application/json"); break;
                case Reply::AcceptNumber: res.set_content(R"({"code":0,"msg":"ok"})", "application/json"); break;
                case Reply::Refuse: res.set_content(R"({"code":"1001","msg":"bad batch"})", "application/json"); break;
                case Reply::NotJson: res.set_content("<html>busy</html>", "text/html"); break;
                default:
                    res.status = 500;
                    res.set_content("{}", "application/json");
            }
        });
        server_.Start();
    }
    ~Endpoint() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        server_.Stop();
    }
    void Set(Reply reply) {
        {
            std::lock_guard lock(mutex_);
            reply_ = reply;
        }
        changed_.notify_all();
    }
    std::vector<Post> Posts() const {
        std::lock_guard lock(mutex_);
        return posts_;
    }
    size_t Count() const {
        std::lock_guard lock(mutex_);
        return posts_.size();
    }
    int port() const { return server_.port(); }
    std::string Base() const { return server_.Url(); }

private:
    TestSupport::LoopbackServer<> server_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Reply reply_ = Reply::Accept;
    bool stopping_ = false;
    std::vector<Post> posts_;
};

class RemoteLogCollectTest : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        StartSdkLayer();
        AndroidLibrary::Answer("getVersionName", Engine::AndroidText("1.2.3"));
        AndroidLibrary::Answer("getPackageName", Engine::AndroidText("com.vantor.puzzle"));
        AndroidLibrary::Answer("getUmengAppKey", Engine::AndroidText("zel-7"));
        AndroidLibrary::Answer("getDeviceId", Engine::AndroidText(""));
        CLog::SetIsShowLog(true);
        Engine::Time::setMaximumDeltaTime(100);
        Engine::HttpTransportOptions options;
        options.connectTimeoutSeconds = 2;
        options.defaultTotalTimeoutSeconds = 3;  // a silent endpoint fails a post this soon
        Engine::HttpTransport::Install(options);
        endpoint = std::make_unique<Endpoint>();
        FrameworkSettings::Set(RemoteLogManager::kAddressSetting, endpoint->Base());
        Collector();  // it hears the lines from now on
    }
    void TearDown() override {
        endpoint->Set(Reply::Accept);
        Engine::HttpTransport::Uninstall();
        endpoint.reset();
        Engine::Time::setTimeScale(1);
        CLog::SetIsShowLog(true);
        FrameworkSettings::ResetForTests();
        FrameworkTest::TearDown();
    }
    static RemoteLogManager& Collector() { return *RemoteLogManager::Instance(); }
    static void Frame(float scaledSeconds) { Engine::EngineLoop::Step(scaledSeconds); }
    // Frames that do not move the clock until the condition holds (a few seconds of
    // real time at most).
    static bool PumpUntil(const std::function<bool()>& done, int seconds = 8) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Engine::EngineLoop::Step(0);
        }
        return true;
    }
    bool WaitPosts(size_t n) { return PumpUntil([&] { return endpoint->Count() >= n; }); }
    static bool Settle() { return PumpUntil([] { return Collector().InFlightCount() == 0; }); }
    // The device id arrives; the next frame finds it, the one after activates.
    static void Activate() {
        Collector();
        AndroidLibrary::Answer("getDeviceId", Engine::AndroidText("dev-42"));
        Frame(0);
        ASSERT_FALSE(Collector().Activated());
        Frame(0);
        ASSERT_TRUE(Collector().Activated());
    }
    static std::vector<int> Seqs(const ordered& batch) {
        std::vector<int> seqs;
        for (const ordered& line : batch["data"]) seqs.push_back(line["seq"].get<int>());
        return seqs;
    }
    // Reaches the point where the retry queue has overflowed once: 21 batches in
    // flight to a silent endpoint, then all refused.
    void Overflow() {
        ASSERT_TRUE(Settle());  // the start's own lines may be on their way
        endpoint->Set(Reply::Silent);
        const size_t before = endpoint->Count();
        for (int i = 0; i < 21; ++i) {
            Collector().AddLog("held " + std::to_string(i));
            Frame(1.0f);
        }
        ASSERT_TRUE(WaitPosts(before + 21));
        EXPECT_EQ(Collector().InFlightCount(), 21);
        Engine::LogCapture log;
        Collector().AddLog("one more");
        Frame(0.5f);  // more than 20 in flight: no post (and none due before the next second)
        EXPECT_EQ(log.Count("远程日志：发送数据过多"), 1u);
        endpoint->Set(Reply::Status500);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Collector().RetryCount(), 20u);
        EXPECT_EQ(log.Count("远程日志：已经超过最大失败存储容量"), 1u);
        EXPECT_TRUE(Collector().FailureGrace());
        EXPECT_EQ(endpoint->Count(), before + 21);
    }
    // Takes the collector away; the next Collector() makes a new one.
    static void FreshCollector() {
        if (Engine::GameObject* go = Engine::GameObject::Find(RemoteLogManager::kObjectName))
            Engine::Object::DestroyImmediate(go);
        ASSERT_FALSE(RemoteLogManager::HasInstance());
    }
    std::unique_ptr<Endpoint> endpoint;
};

TEST_F(RemoteLogCollectTest, SixtyLinesBeforeTheFirstSendAndTheDeviceIdFrame) {
    for (int i = 0; i < 60; ++i) Engine::Debug::Log("line " + std::to_string(i));
    EXPECT_EQ(Collector().PendingCount(), 51u);
    EXPECT_EQ(Collector().LastSeq(), 51);
    for (const MsgLogData& line : Collector().PendingLinesCopy()) EXPECT_EQ(line.dev_id, "");
    // No device id: frames send nothing.
    for (int i = 0; i < 5; ++i) Frame(1.0f);
    EXPECT_FALSE(Collector().Active());
    // The frame that learns the device id still sends nothing; the next one does.
    AndroidLibrary::Answer("getDeviceId", Engine::AndroidText("dev-42"));
    Engine::LogCapture log;
    Frame(1.0f);
    EXPECT_FALSE(Collector().Active());
    EXPECT_EQ(endpoint->Count(), 0u);
    Frame(1.0f);
    EXPECT_TRUE(Collector().Active());
    EXPECT_EQ(log.Count("获取到设备ID，激活远端日志"), 1u);
    // The ids are not written, only their lengths.
    EXPECT_EQ(log.Count("远端日志工具初始化信息appVer=1.2.3 pkg=com.vantor.puzzle zel_id=len=5 设备ID=len=6"), 1u);
    EXPECT_FALSE(log.Contains("dev-42"));
    EXPECT_FALSE(log.Contains("zel-7"));
    ASSERT_TRUE(WaitPosts(1));
    const ordered batch = ordered::parse(endpoint->Posts()[0].body);
    std::vector<int> expected(51);
    for (int i = 0; i < 51; ++i) expected[static_cast<size_t>(i)] = i + 1;
    EXPECT_EQ(Seqs(batch), expected);
    EXPECT_EQ(batch["data"][50]["message"].get<std::string>(), "Vantor:Logline 50\n\n");
    EXPECT_EQ(batch["data"][0]["dev_id"].get<std::string>(), "");
    ASSERT_TRUE(Settle());
}

TEST_F(RemoteLogCollectTest, TheActivationLogsTheDomainTableInTheMiniGameEnvironment) {
    struct Case {
        EReleasePlatform platform;
        size_t tableLines;
    };
    for (const Case c : {Case{EReleasePlatform::RPAndroid, 0}, Case{EReleasePlatform::RPWebGL_DY, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.platform));
        // The table in use (loaded in the native mode), then the environment of the case.
        AppSetting::SetEPlatformType(EReleasePlatform::RPWebGL_DY);
        DomainIsolationMgr::LoadDomainCongfig();
        AppSetting::SetEPlatformType(c.platform);
        FreshCollector();
        AndroidLibrary::Answer("getDeviceId", Engine::AndroidText(""));
        Engine::LogCapture log;
        Activate();
        EXPECT_EQ(log.Count("LogDonmainInfo"), c.tableLines);
        EXPECT_EQ(log.Count("获取到设备ID，激活远端日志"), 1u);
        ASSERT_TRUE(Settle());
    }
}

TEST_F(RemoteLogCollectTest, ABatchReadsBackAsStrictJson) {
    struct Line {
        Engine::LogType type;
        std::string text, message;
    };
    const std::string fffd = "\xEF\xBF\xBD";
    const std::vector<Line> lines = {
        {Engine::LogType::Error, "say \"no\"", "Vantor:Errorsay \"no\"\n\n"},
        {Engine::LogType::Assert, "two\nlines\r\n", "Vantor:Asserttwo\nlines\r\n\n\n"},
        {Engine::LogType::Warning, "bad \xff\xe4\xb8 bytes", "Vantor:Warningbad " + fffd + fffd + " bytes\n\n"},
        {Engine::LogType::Log, "中文\t\\ \x01", "Vantor:Log中文\t\\ \x01\n\n"},
        {Engine::LogType::Exception, "boom", "Vantor:Exceptionboom\n\n"},
    };
    for (const Line& l : lines) Engine::Debug::Write(l.type, l.text);
    const int64_t before = Engine::Clock::LocalNowMillis() - int64_t{8} * 3600 * 1000;
    Activate();
    ASSERT_TRUE(WaitPosts(1));
    const int64_t after = Engine::Clock::LocalNowMillis() - int64_t{8} * 3600 * 1000;
    const Post post = endpoint->Posts()[0];
    EXPECT_EQ(post.path, RemoteLogManager::kCollectPath);
    EXPECT_EQ(post.contentType, "application/json");
    const ordered batch = ordered::parse(post.body);  // strict: throws on any fault
    std::vector<std::string> keys;
    for (const auto& [k, v] : batch.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"uuid", "data"}));
    std::smatch m;
    const std::string uuid = batch["uuid"].get<std::string>();
    ASSERT_TRUE(std::regex_match(uuid, m, std::regex("[0-9a-f]{32}([0-9]+)"))) << uuid;
    const int64_t millis = std::stoll(m[1].str());
    EXPECT_GE(millis, before);
    EXPECT_LE(millis, after);
    ASSERT_GE(batch["data"].size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        const ordered& line = batch["data"][i];
        keys.clear();
        for (const auto& [k, v] : line.items()) keys.push_back(k);
        EXPECT_EQ(keys, (std::vector<std::string>{"time", "appver", "pkg", "dev_id", "message", "zel_id", "seq"}));
        EXPECT_TRUE(std::regex_match(line["time"].get<std::string>(), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")));
        EXPECT_EQ(line["appver"], "1.2.3");
        EXPECT_EQ(line["pkg"], "com.vantor.puzzle");
        EXPECT_EQ(line["dev_id"], "");  // collected before the device id was known
        EXPECT_EQ(line["message"].get<std::string>(), lines[i].message);
        EXPECT_EQ(line["zel_id"], "zel-7");
        EXPECT_EQ(line["seq"].get<int>(), static_cast<int>(i) + 1);
    }
    // Lines after the device id carry it; two batches never share a uuid.
    ASSERT_TRUE(Settle());
    Collector().AddLog("later");
    Frame(1.0f);
    ASSERT_TRUE(WaitPosts(2));
    const ordered second = ordered::parse(endpoint->Posts()[1].body);
    const auto later = std::find_if(second["data"].begin(), second["data"].end(),
                                    [](const ordered& line) { return line["message"] == "later"; });
    ASSERT_NE(later, second["data"].end());
    EXPECT_EQ((*later)["dev_id"], "dev-42");
    EXPECT_NE(second["uuid"], batch["uuid"]);
    EXPECT_GT(Seqs(second).front(), Seqs(batch).back());
    ASSERT_TRUE(Settle());
}

TEST_F(RemoteLogCollectTest, MessagesAreCutOnACharacterBoundary) {
    struct Case {
        std::string limit;  // the setting; empty: the default
        std::string text;
        size_t kept;
    };
    const std::string cjk(4095, 'a');
    const std::vector<Case> cases = {
        {"", std::string(5000, 'x'), 4096},
        {"", std::string(4094, 'a') + "中", 4094},  // 中 would end at byte 4097
        {"", std::string(4093, 'a') + "中", 4096},
        {"", std::string(4093, 'a') + "😀", 4093},
        {"", "short", 5},
        {"100", std::string(300, 'y'), 100},
        {"not a number", std::string(5000, 'z'), 4096},  // an unreadable limit: the default
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit + " " + std::to_string(c.text.size()));
        FreshCollector();
        if (!c.limit.empty()) FrameworkSettings::Set(RemoteLogManager::kMaxMessageBytesSetting, c.limit);
        Collector().AddLog(c.text);
        const auto pending = Collector().PendingLinesCopy();
        ASSERT_EQ(pending.size(), 1u);
        EXPECT_EQ(pending[0].message, c.text.substr(0, c.kept));
    }
}


// Each reply of the endpoint: accepted batches are done, any other answer keeps the
// batch for the next post, one second later at the earliest, with its line.
struct ReplyCase {
    const char* name;
    Reply reply;
    bool accepted;
    std::string line;  // the error line's text; empty: none
};

void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class RemoteLogReplyTest : public RemoteLogCollectTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(RemoteLogReplyTest, TheReplyDecidesWhetherTheBatchIsSentAgain) {
    const ReplyCase& c = GetParam();
    endpoint->Set(c.reply);
    Collector().AddLog("first");
    Collector().AddLog("second");
    Engine::LogCapture log;
    Activate();
    ASSERT_TRUE(WaitPosts(1));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Collector().RetryCount(), c.accepted ? 0u : 1u);
    EXPECT_EQ(log.Lines(Engine::LogType::Error).size(), c.line.empty() ? 0u : 1u);
    if (!c.line.empty()) {
        EXPECT_EQ(log.Count(c.line), 1u) << c.line;
    }
    const std::string first = endpoint->Posts()[0].body;
    // The next post waits a second of scaled time.
    endpoint->Set(Reply::Accept);
    Collector().AddLog("third");
    Frame(0.9f);
    EXPECT_EQ(Collector().InFlightCount(), 0);
    Frame(0.2f);
    ASSERT_TRUE(WaitPosts(2));
    ASSERT_TRUE(Settle());
    const std::string second = endpoint->Posts()[1].body;
    if (c.accepted) {
        // A new batch: the lines collected since, "third" among them.
        EXPECT_NE(second, first);
        EXPECT_NE(second.find("\"third\""), std::string::npos);
    } else {
        EXPECT_EQ(second, first);  // the same text again
        EXPECT_EQ(second.find("\"third\""), std::string::npos);
    }
    EXPECT_EQ(Collector().RetryCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, RemoteLogReplyTest,
    ::testing::Values(ReplyCase{"Accepted", Reply::Accept, true, ""},
                      ReplyCase{"NumericZero", Reply::AcceptNumber, true, ""},
                      ReplyCase{"OtherCode", Reply::Refuse, false, ""},
                      ReplyCase{"NotJson", Reply::NotJson, false, "远程日志：解析回执错误：<html>busy</html>"},
                      ReplyCase{"Status500", Reply::Status500, false,
                                "远程日志：发送失败Error:" + Engine::HttpTransport::StatusError(500)},
                      // The transport's time-out ends the post: its slot is free again.
                      ReplyCase{"Silent", Reply::Silent, false,
                                std::string("远程日志：发送失败Error:") + Engine::HttpTransport::kTimeoutError}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

TEST_F(RemoteLogCollectTest, ANetworkErrorKeepsTheBatchForTheNextPost) {
    // Nothing listens on a port just closed.
    const int closedPort = TestSupport::ClosedPort();
    FrameworkSettings::Set(RemoteLogManager::kAddressSetting, "http://127.0.0.1:" + std::to_string(closedPort));
    Collector().AddLog("lost?");
    Engine::LogCapture log;
    Activate();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(log.Count(std::string("远程日志：发送失败Error:") + Engine::HttpTransport::kRefusedError), 1u);
    ASSERT_EQ(Collector().RetryCount(), 1u);
    const std::string kept = Collector().RetryQueue().front();
    EXPECT_NE(kept.find("\"lost?\""), std::string::npos);
    EXPECT_GT(Collector().PendingCount(), 0u);  // the error line itself waits as a line
    // A second later the same batch goes first, and fails again.
    Frame(1.0f);
    EXPECT_EQ(Collector().RetryCount(), 0u);
    EXPECT_EQ(Collector().InFlightCount(), 1);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Collector().RetryCount(), 1u);
    EXPECT_EQ(Collector().RetryQueue().front(), kept);
}

TEST_F(RemoteLogCollectTest, AnOverflowStopsSendingThirtySecondsLater) {
    Activate();
    Overflow();
    const double deadline = Collector().GraceEnd();
    EXPECT_DOUBLE_EQ(deadline, Engine::Time::time() + 30.0);
    // Retries keep failing; sending goes on until the deadline has passed.
    Engine::LogCapture log;
    while (Engine::Time::time() + 1.0 <= deadline) {
        Frame(1.0f);
        ASSERT_TRUE(Settle());
    }
    EXPECT_TRUE(Collector().Active());
    EXPECT_EQ(log.Count("远程日志:发送消息失败次数过多，停止远程日志模块"), 0u);
    Frame(1.5f);
    EXPECT_FALSE(Collector().Active());
    EXPECT_EQ(log.Count("远程日志:发送消息失败次数过多，停止远程日志模块"), 1u);
    ASSERT_TRUE(Settle());
    // Nothing is sent any more, even to an endpoint that accepts; lines are still
    // collected, at most 51.
    endpoint->Set(Reply::Accept);
    const size_t posts = endpoint->Count();
    for (int i = 0; i < 100; ++i) Collector().AddLog("after " + std::to_string(i));
    for (int i = 0; i < 10; ++i) Frame(1.0f);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(endpoint->Count(), posts);
    EXPECT_EQ(Collector().PendingCount(), 51u);
}

TEST_F(RemoteLogCollectTest, AnAcceptedBatchEndsTheGraceAndALaterOverflowStartsANewOne) {
    Activate();
    Overflow();
    Frame(10.0f);
    endpoint->Set(Reply::Accept);
    ASSERT_TRUE(Settle());
    Frame(1.0f);  // a retried batch is accepted
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(Collector().FailureGrace());
    // Long after the first deadline the collector still sends; the queue drains.
    for (int i = 0; i < 40; ++i) {
        Frame(1.0f);
        ASSERT_TRUE(Settle());
    }
    EXPECT_TRUE(Collector().Active());
    EXPECT_EQ(Collector().RetryCount(), 0u);
    // The next overflow: a new 30 s from its own moment.
    Overflow();
    EXPECT_DOUBLE_EQ(Collector().GraceEnd(), Engine::Time::time() + 30.0);
    Frame(29.0f);
    EXPECT_TRUE(Collector().Active());
    ASSERT_TRUE(Settle());
    Frame(2.0f);
    EXPECT_FALSE(Collector().Active());
}

TEST_F(RemoteLogCollectTest, PostsFollowTheScaledClock) {
    Collector().AddLog("first");
    Activate();
    ASSERT_TRUE(WaitPosts(1));
    ASSERT_TRUE(Settle());
    // The clock stands still at time scale 0: no post, however many frames pass.
    Engine::Time::setTimeScale(0);
    Collector().AddLog("waiting");
    for (int i = 0; i < 50; ++i) Frame(1.0f);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(endpoint->Count(), 1u);
    EXPECT_GE(Collector().PendingCount(), 1u);
    Engine::Time::setTimeScale(1);
    Frame(1.0f);
    ASSERT_TRUE(WaitPosts(2));
    ASSERT_TRUE(Settle());
}

TEST_F(RemoteLogCollectTest, WithTheLogSwitchOffNothingIsCollectedOrSent) {
    Collector().AddLog("kept");
    CLog::SetIsShowLog(false);
    Engine::Debug::Log("while off");
    Engine::Debug::LogError("an error while off");
    for (const MsgLogData& line : Collector().PendingLinesCopy())
        EXPECT_EQ(line.message.find("while off"), std::string::npos) << line.message;
    Activate();
    for (int i = 0; i < 5; ++i) Frame(1.0f);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(endpoint->Count(), 0u);
    CLog::SetIsShowLog(true);
    Frame(1.0f);
    ASSERT_TRUE(WaitPosts(1));
    const ordered batch = ordered::parse(endpoint->Posts()[0].body);
    EXPECT_EQ(batch["data"][0]["message"], "kept");
    EXPECT_EQ(endpoint->Posts()[0].body.find("while off"), std::string::npos);
    ASSERT_TRUE(Settle());
}

TEST_F(RemoteLogCollectTest, TheEndpointSetting) {
    struct Case {
        std::string base;
        std::string endpoint;  // empty: nothing is posted
        bool refused;
    };
    const std::string local = endpoint->Base();
    const std::vector<Case> cases = {
        {"", "", false},
        {local, local + "/api/logs/collect", false},
        {local + "/", local + "/api/logs/collect", false},
        {"https://logs.example.com/base", "https://logs.example.com/base/api/logs/collect", false},
        {"http://localhost:8080", "http://localhost:8080/api/logs/collect", false},
        {"http://logs.example.com", "", true},
        {"ftp://127.0.0.1/", "", true},
        {"http://user:secret@127.0.0.1/", "", true},
        {"logs.example.com", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        FrameworkSettings::Set(RemoteLogManager::kAddressSetting, c.base);
        Engine::LogCapture log;
        EXPECT_EQ(RemoteLogManager::CollectAddress(), c.endpoint);
        EXPECT_EQ(log.Count("Remote log address refused: only https, or http to this machine"), c.refused ? 1u : 0u);
        EXPECT_FALSE(log.Contains("secret"));
    }
}

TEST_F(RemoteLogCollectTest, AnEmptyEndpointPostsNothing) {
    FrameworkSettings::Set(RemoteLogManager::kAddressSetting, "");
    for (int i = 0; i < 60; ++i) Collector().AddLog("line " + std::to_string(i));
    Activate();
    EXPECT_TRUE(Collector().Active());
    EXPECT_EQ(Collector().Endpoint(), "");
    for (int i = 0; i < 20; ++i) Frame(1.0f);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(endpoint->Count(), 0u);
    EXPECT_EQ(Collector().PendingCount(), 51u);
    EXPECT_EQ(Collector().RetryCount(), 0u);
}

TEST_F(RemoteLogCollectTest, FourThreadsLogWhileFramesRun) {
    Activate();
    constexpr int kThreads = 4, kLines = 10000;
    const size_t maxBytes = RemoteLogManager::kDefaultMaxMessageBytes;
    std::atomic<int> running{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &running] {
            for (int i = 0; i < kLines; ++i) {
                // Now and then a line longer than the limit.
                if (i % 97 == 0)
                    Engine::Debug::LogWarning(std::string(6000, static_cast<char>('a' + t)));
                else
                    Engine::Debug::Log("thread " + std::to_string(t) + " line " + std::to_string(i));
            }
            --running;
        });
    size_t mostPending = 0, mostBytes = 0, mostRetries = 0;
    int mostInFlight = 0;
    while (running.load() > 0) {
        Frame(0.25f);
        CLog::Log("a main-thread line while the threads log");
        const auto pending = Collector().PendingLinesCopy();
        size_t bytes = 0;
        for (const MsgLogData& line : pending) bytes += line.message.size();
        mostPending = std::max(mostPending, pending.size());
        mostBytes = std::max(mostBytes, bytes);
        mostRetries = std::max(mostRetries, Collector().RetryCount());
        mostInFlight = std::max(mostInFlight, Collector().InFlightCount());
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    for (std::thread& t : threads) t.join();
    // Every kept line reaches the endpoint.
    ASSERT_TRUE(PumpUntil([&] {
        if (Collector().PendingCount() == 0 && Collector().InFlightCount() == 0 && Collector().RetryCount() == 0) return true;
        Frame(1.0f);
        return false;
    }, 30));
    EXPECT_LE(mostPending, 51u);
    EXPECT_LE(mostBytes, 51 * maxBytes);
    EXPECT_LE(mostRetries, 20u);
    EXPECT_LE(mostInFlight, 21);
    // Posts run side by side, so batches may arrive in any order; the running
    // numbers of the kept lines, put in order, are 1, 2, ... with none lost or twice.
    std::vector<int> seqs;
    for (const Post& post : endpoint->Posts()) {
        const ordered batch = ordered::parse(post.body);
        int last = 0;
        for (const ordered& line : batch["data"]) {
            const int seq = line["seq"].get<int>();
            EXPECT_GT(seq, last) << "in one batch the lines keep their order";
            last = seq;
            EXPECT_LE(line["message"].get<std::string>().size(), maxBytes);
            seqs.push_back(seq);
        }
    }
    std::sort(seqs.begin(), seqs.end());
    for (size_t i = 0; i < seqs.size(); ++i) ASSERT_EQ(seqs[i], static_cast<int>(i) + 1) << "at " << i;
    const size_t posted = seqs.size();
    EXPECT_GT(posted, 0u);
}

}  // namespace RemoteLogCollectTests
