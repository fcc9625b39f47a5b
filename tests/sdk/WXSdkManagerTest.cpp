// The WeChat mini-game adapter: every forward to a recording handler, the null
// answers without one, and the once-only events kept in the per-game SDK cache
// (before the load, twice, across a restart, without a handler).
#include "sdk/WXSdkManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "core/settings/GamePath.h"
#include "platform/Log.h"
#include "sdk/cache/CacheData.h"
#include "serialization/files/FileManager.h"
#include "tests/sdk/cache/CacheFixture.h"
#include "tests/support/FrameworkTest.h"

namespace WxAdapterTest {

namespace fs = std::filesystem;
using namespace GameFramework;

// Writes each call with its arguments as one line; its answers are set by the test.
// Login is left to the default body.
class RecordingHandler : public WXSdkHandler {
public:
    // Tests compare this list as a whole, so an additional, missing or reordered call fails as
    // well as a wrong argument.
    std::vector<std::string> calls;
    bool ready = true;
    // Both optionals start filled, so a null answer seen by a test was set by that test or came
    // from the adapter.
    std::optional<std::string> onlineParam = "param-value";
    std::optional<WXAccountInfo> account =
        WXAccountInfo{MiniProgram{"wx-app", WXEnvVersion::trial, "1.2.3"}, Plugin{"plugin-app", "0.9"}};

    void Update() override { calls.push_back("Update"); }
    // One line covers the whole list, each entry after a blank, so the order of the entries and
    // their number are checked too.
    void CreateBanner(const std::vector<WXCreateBannerAdParam>& param) override {
        std::string line = "CreateBanner";
        for (const auto& p : param)
            line += " " + p.adUnitId + "," + std::to_string(p.adIntervals) + "," + std::to_string(p.FixedHeight) + "," +
                    std::to_string(p.style.left) + "," + std::to_string(p.style.top) + "," +
                    std::to_string(p.style.width) + "," + std::to_string(p.style.height);
        calls.push_back(line);
    }
    void CreateInterstitial(const std::vector<WXCreateInterstitialAdParam>& param) override {
        std::string line = "CreateInterstitial";
        for (const auto& p : param) line += " " + p.adUnitId;
        calls.push_back(line);
    }
    void CreateVideo(const std::vector<WXCreateRewardedVideoAdParam>& param) override {
        std::string line = "CreateVideo";
        for (const auto& p : param) line += " " + p.adUnitId + (p.multiton ? ",multi" : ",single");
        calls.push_back(line);
    }
    void ShowBanner() override { calls.push_back("ShowBanner"); }
    void HideBanner() override { calls.push_back("HideBanner"); }
    void ShowInterstitial() override { calls.push_back("ShowInterstitial"); }
    // Answers at once, inside the call, so a test can look at the callback's effect as soon as
    // ShowVideo returns. Calling an empty std::function would throw, hence the check first.
    void ShowVideo(const WXVideoCallBack& CallBack) override {
        calls.push_back("ShowVideo");
        if (CallBack) CallBack("video-end", true);
    }
    bool AdsIsReady() override {
        calls.push_back("AdsIsReady");
        return ready;
    }
    void ReportEventNow(const std::string& eventStr, const std::string& labelStr) override {
        calls.push_back("ReportEventNow " + eventStr + "," + labelStr);
    }
    void ReportEventCount(const std::string& eventStr, const std::string& labelStr, WxReportType type) override {
        calls.push_back("ReportEventCount " + eventStr + "," + labelStr + "," +
                        std::to_string(static_cast<int>(type)));
    }
    void OnNewEvent(const std::string& eventId, const std::string& jsonProperties) override {
        calls.push_back("OnNewEvent " + eventId + "," + jsonProperties);
    }
    void ShareAppMessage(const std::string& title, const std::string& imgURL) override {
        calls.push_back("ShareAppMessage " + title + "," + imgURL);
    }
    std::optional<std::string> GetOnlineConfigParams(const std::string& paramKey) override {
        calls.push_back("GetOnlineConfigParams " + paramKey);
        return onlineParam;
    }
    void ShowToast(const std::string& msg) override { calls.push_back("ShowToast " + msg); }
    std::optional<WXAccountInfo> GetAccountInfoSync() override {
        calls.push_back("GetAccountInfoSync");
        return account;
    }
};

// A handler with its own login.
class LoginHandler : public RecordingHandler {
public:
    // Answers inside the call with a fixed code and text, so a test can see that the adapter
    // handed over the caller's own callback and not just the number.
    void Login(int32_t inOrOut, const WXLoginCallBack& LoginCallBack) override {
        calls.push_back("Login " + std::to_string(inOrOut));
        if (LoginCallBack) LoginCallBack(7, "login-code");
    }
};

// The whole cache file after e1 alone was marked. Tests compare it as text, so a renamed, added or
// reordered field in the saved record changes this constant too.
constexpr const char* kMarkedE1 =
    "{\"StartguideCount\":[],\"CompleteguideCount\":[],\"OnceReportKeys\":[\"e1\"],\"RemoveAdsState\":0,"
    "\"OnceReportEvent\":[],\"EventReportQueue\":[],\"EventReportFailQueue\":[]}";

// Runs the adapter on the cache fixture. The log capture is a member, so it exists before the test
// body starts, and a count covers the whole test unless the test clears it.
class WXSdkManagerTest : public SdkCacheTests::CacheFixture {
protected:
    static std::string CacheFileText() {
        return Tools::FileManager::Instance().ReadFileText(CacheDataUtility::CacheFilePath(), true);
    }
    // The process ends and starts again: the records in memory are new, the files stay.
    static void Restart() {
        // The reset comes first, so that what is in memory after the load can only come from the
        // file.
        CacheDataUtility::ResetForTests();
        CacheDataUtility::LoadSDKCacheData();
    }
    static size_t Count(const std::vector<std::string>& calls, const std::string& call) {
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
    }
    Engine::LogCapture log;
};

TEST_F(WXSdkManagerTest, EveryOperationGoesToTheHandlerWithItsArgumentsAndAnswer) {
    auto handler = std::make_shared<LoginHandler>();
    WXSdkManager manager;
    manager.Init(handler);
    EXPECT_EQ(manager.adsHandler, handler);

    // Filled by the video and login rows while the loop runs and compared after it, in table
    // order.
    std::vector<std::string> callbacks;
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string recorded;
    };
    const Case cases[] = {
        {"Update", [&] { manager.Update(); }, "Update"},
        {"CreateBanner",
         [&] {
             // b2 leaves its style empty, so its four style numbers are recorded as 0; b1 shows
             // left, top, width and height as 1, 2, 3 and 4.
             manager.CreateBanner({{"b1", 30, 100, {1, 2, 3, 4}}, {"b2", 0, 0, {}}});
         },
         "CreateBanner b1,30,100,1,2,3,4 b2,0,0,0,0,0,0"},
        {"CreateInterstitial", [&] { manager.CreateInterstitial({{"i1"}, {"i2"}}); }, "CreateInterstitial i1 i2"},
        {"CreateVideo", [&] { manager.CreateVideo({{"v1", true}, {"v2", false}}); }, "CreateVideo v1,multi v2,single"},
        {"ShowBanner", [&] { manager.ShowBanner(); }, "ShowBanner"},
        {"HideBanner", [&] { manager.HideBanner(); }, "HideBanner"},
        {"ShowInterstitial", [&] { manager.ShowInterstitial(); }, "ShowInterstitial"},
        {"ShowVideo",
         [&] {
             manager.ShowVideo([&](const std::string& text, bool done) {
                 callbacks.push_back("video " + text + (done ? ",true" : ",false"));
             });
         },
         "ShowVideo"},
        {"AdsIsReady", [&] { EXPECT_TRUE(manager.AdsIsReady()); }, "AdsIsReady"},
        {"ReportEventNow", [&] { manager.ReportEventNow("ev", "lab"); }, "ReportEventNow ev,lab"},
        {"ReportEventCount Time", [&] { manager.ReportEventCount("ev", "lab", WxReportType::Time); },
         "ReportEventCount ev,lab,0"},
        {"ReportEventCount Count", [&] { manager.ReportEventCount("ev", "lab", WxReportType::Count); },
         "ReportEventCount ev,lab,1"},
        {"OnNewEvent", [&] { manager.OnNewEvent("id", "{\"k\":1}"); }, "OnNewEvent id,{\"k\":1}"},
        {"ShareAppMessage", [&] { manager.ShareAppMessage("title", "http://img"); },
         "ShareAppMessage title,http://img"},
        {"GetOnlineConfigParams",
         [&] { EXPECT_EQ(manager.GetOnlineConfigParams("key"), std::optional<std::string>("param-value")); },
         "GetOnlineConfigParams key"},
        {"ShowToast", [&] { manager.ShowToast("hello"); }, "ShowToast hello"},
        {"GetAccountInfoSync",
         [&] {
             const auto info = manager.GetAccountInfoSync();
             // Leaves only this lambda on failure: the fields below are not read from an empty
             // optional, and the loop goes on with the next row.
             ASSERT_TRUE(info);
             EXPECT_EQ(info->miniProgram.appId, "wx-app");
             EXPECT_EQ(info->miniProgram.envVersion, WXEnvVersion::trial);
             EXPECT_EQ(info->miniProgram.version, "1.2.3");
             EXPECT_EQ(info->plugin.appId, "plugin-app");
             EXPECT_EQ(info->plugin.version, "0.9");
         },
         "GetAccountInfoSync"},
        {"Login",
         [&] {
             manager.Login(2, [&](int32_t code, const std::string& text) {
                 callbacks.push_back("login " + std::to_string(code) + "," + text);
             });
         },
         "Login 2"},
    };
    for (const Case& c : cases) {
        // Each row starts from an empty list, so its one recorded line must be the only call the
        // adapter made for it.
        handler->calls.clear();
        c.call();
        EXPECT_EQ(handler->calls, std::vector<std::string>{c.recorded}) << c.name;
    }
    // The callbacks reach the caller unchanged.
    EXPECT_EQ(callbacks, (std::vector<std::string>{"video video-end,true", "login 7,login-code"}));
    // Nothing of the adapter's own is logged on the way.
    EXPECT_EQ(log.Count("微信广告实例未初始化"), 0u);

    // The handler's own answers pass unchanged, null and false included.
    handler->ready = false;
    // An empty answer must arrive as an empty optional, not as default text or a default account.
    handler->onlineParam.reset();
    handler->account.reset();
    EXPECT_FALSE(manager.AdsIsReady());
    EXPECT_FALSE(manager.GetOnlineConfigParams("key"));
    EXPECT_FALSE(manager.GetAccountInfoSync());
}

// The inherited Login body neither records nor calls back, so a caller that waits for the callback
// gets no answer, not even a failure code.
TEST_F(WXSdkManagerTest, LoginOfAHandlerWithoutItsOwnDoesNothing) {
    auto handler = std::make_shared<RecordingHandler>();
    WXSdkManager manager;
    manager.Init(handler);
    bool called = false;
    manager.Login(1, [&](int32_t, const std::string&) { called = true; });
    EXPECT_TRUE(handler->calls.empty());
    EXPECT_FALSE(called);
}

TEST_F(WXSdkManagerTest, WithoutAHandlerEveryOperationDoesNothingAndAnswersNull) {
    WXSdkManager manager;
    EXPECT_EQ(manager.adsHandler, nullptr);
    // One flag serves both callbacks: without a handler neither the video nor the login callback
    // may run, not even with a failure result.
    bool called = false;
    manager.Update();
    manager.CreateBanner({{"b1", 30, 100, {1, 2, 3, 4}}});
    manager.CreateInterstitial({{"i1"}});
    manager.CreateVideo({{"v1", true}});
    manager.ShowBanner();
    manager.HideBanner();
    manager.ShowInterstitial();
    manager.ShowVideo([&](const std::string&, bool) { called = true; });
    manager.ReportEventNow("ev", "lab");
    manager.ReportEventCount("ev", "lab", WxReportType::Count);
    manager.OnNewEvent("id", "{}");
    manager.ShareAppMessage("title", "img");
    manager.ShowToast("hello");
    manager.Login(1, [&](int32_t, const std::string&) { called = true; });
    EXPECT_FALSE(manager.GetOnlineConfigParams("key"));
    EXPECT_FALSE(manager.GetAccountInfoSync());
    EXPECT_FALSE(called);
    // Must precede the AdsIsReady calls below, which are the ones that log. The absent cache file
    // shows that plain OnNewEvent marks nothing.
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_FALSE(fs::exists(CacheDataUtility::CacheFilePath()));

    // AdsIsReady alone says why: the engine's warning, every time.
    EXPECT_FALSE(manager.AdsIsReady());
    EXPECT_FALSE(manager.AdsIsReady());
    EXPECT_EQ(log.Lines(Engine::LogType::Warning),
              (std::vector<std::string>{"微信广告实例未初始化", "微信广告实例未初始化"}));
    EXPECT_EQ(log.Entries().size(), 2u);
}

TEST_F(WXSdkManagerTest, InitReplacesTheHandler) {
    auto first = std::make_shared<RecordingHandler>();
    auto second = std::make_shared<RecordingHandler>();
    // The two handlers answer differently, so the result of AdsIsReady shows which one was asked.
    second->ready = false;
    WXSdkManager manager;
    manager.Init(first);
    manager.ShowBanner();
    EXPECT_TRUE(manager.AdsIsReady());
    manager.Init(second);
    manager.ShowBanner();
    EXPECT_FALSE(manager.AdsIsReady());
    EXPECT_EQ(first->calls, (std::vector<std::string>{"ShowBanner", "AdsIsReady"}));
    EXPECT_EQ(second->calls, (std::vector<std::string>{"ShowBanner", "AdsIsReady"}));
    // A false that comes from a handler differs from having no handler and logs no warning.
    EXPECT_EQ(log.Count("微信广告实例未初始化"), 0u);
}

// A handler that replaces itself during its own call stays alive until it returns.
TEST_F(WXSdkManagerTest, AHandlerMayReplaceItselfDuringItsCall) {
    WXSdkManager manager;
    struct SelfReplacing : RecordingHandler {
        WXSdkManager* owner = nullptr;
        void ShowBanner() override {
            owner->Init(nullptr);
            calls.push_back("ShowBanner");  // still alive
        }
    };
    auto handler = std::make_shared<SelfReplacing>();
    handler->owner = &manager;
    std::weak_ptr<SelfReplacing> watch = handler;
    manager.Init(handler);
    // The manager now holds the only reference, so Init(nullptr) inside ShowBanner would destroy
    // the handler in the middle of its own method unless the adapter keeps a shared_ptr copy for
    // the length of the call. The push_back after Init touches a member and depends on that.
    handler.reset();
    manager.ShowBanner();
    EXPECT_EQ(manager.adsHandler, nullptr);
    // Shows that the copy was released with the call and nothing holds the old handler longer.
    EXPECT_TRUE(watch.expired());
}

TEST_F(WXSdkManagerTest, OnceOnlyEventBeforeTheCacheLoadIsNeitherSentNorMarked) {
    auto handler = std::make_shared<RecordingHandler>();
    WXSdkManager manager;
    manager.Init(handler);
    // The test needs the unloaded state; with a cache already loaded, the calls below would be
    // sent.
    ASSERT_FALSE(CacheDataUtility::IsSDKCacheDataLoaded());
    // Both calls are refused with the same error and not with the already-sent message, as the
    // first refusal left no mark. A mark set here would stop the send at the end of the test.
    manager.OnNewEventOnlyOnce("e1", "{}");
    manager.OnNewEventOnlyOnce("e1", "{}");
    EXPECT_TRUE(handler->calls.empty());
    EXPECT_EQ(log.Lines(Engine::LogType::Error).size(), 2u);
    EXPECT_EQ(log.Count("SDK未初始化完成"), 2u);
    EXPECT_EQ(log.Count("已经上报过"), 0u);
    EXPECT_TRUE(CacheDataUtility::SDKCacheData().OnceReportKeys.empty());
    EXPECT_FALSE(fs::exists(CacheDataUtility::CacheFilePath()));

    // Once loaded, the same event goes out.
    CacheDataUtility::LoadSDKCacheData();
    manager.OnNewEventOnlyOnce("e1", "{}");
    EXPECT_EQ(handler->calls, std::vector<std::string>{"OnNewEvent e1,{}"});
}

TEST_F(WXSdkManagerTest, OnceOnlyEventIsSentOnceAlsoAcrossARestart) {
    CacheDataUtility::LoadSDKCacheData();
    auto handler = std::make_shared<RecordingHandler>();
    WXSdkManager manager;
    manager.Init(handler);
    manager.OnNewEventOnlyOnce("e1", "{\"a\":1}");
    // Marked and saved at once.
    EXPECT_EQ(CacheFileText(), kMarkedE1);
    // The event id alone decides: other properties do not make it a new event, so {"a":2} is
    // dropped and the recorded line keeps {"a":1}.
    manager.OnNewEventOnlyOnce("e1", "{\"a\":2}");
    EXPECT_EQ(handler->calls, std::vector<std::string>{"OnNewEvent e1,{\"a\":1}"});
    EXPECT_EQ(log.Count("WX：单次上报事件[e1]已经上报过"), 1u);
    EXPECT_EQ(CacheDataUtility::SDKCacheData().OnceReportKeys, std::vector<std::string>{"e1"});
    EXPECT_EQ(CacheFileText(), kMarkedE1);
    EXPECT_EQ(log.Count("SDK未初始化完成"), 0u);

    // The next run keeps the file: its first call of e1 is logged, not sent.
    Restart();
    // The first run already logged the repeat once; clearing lets the count of 1 below speak for
    // this run only.
    log.Clear();
    auto next = std::make_shared<RecordingHandler>();
    // With a new handler and a new manager, the cache file is what carries e1 over.
    WXSdkManager nextManager;
    nextManager.Init(next);
    nextManager.OnNewEventOnlyOnce("e1", "{}");
    nextManager.OnNewEventOnlyOnce("e2", "{}");
    EXPECT_EQ(next->calls, std::vector<std::string>{"OnNewEvent e2,{}"});
    EXPECT_EQ(log.Count("WX：单次上报事件[e1]已经上报过"), 1u);
    // Read back from the file: e2 was appended, and e1 was neither lost nor listed twice.
    EXPECT_EQ(CacheDataUtility::ReadCacheData(CacheFileText())->OnceReportKeys,
              (std::vector<std::string>{"e1", "e2"}));
}

TEST_F(WXSdkManagerTest, OnceOnlyEventWithoutAHandlerIsMarkedSoNoLaterHandlerGetsIt) {
    CacheDataUtility::LoadSDKCacheData();
    WXSdkManager manager;
    // Marked although nobody received it: the mark does not depend on a handler, so an early call
    // uses the event up. Init must therefore come before a once-only event that should be sent.
    manager.OnNewEventOnlyOnce("e1", "{}");
    EXPECT_EQ(CacheFileText(), kMarkedE1);
    EXPECT_EQ(log.Lines(Engine::LogType::Error).size(), 0u);

    auto handler = std::make_shared<RecordingHandler>();
    manager.Init(handler);
    manager.OnNewEventOnlyOnce("e1", "{}");
    // Repeats the check with the mark read from the file instead of from memory.
    Restart();
    manager.OnNewEventOnlyOnce("e1", "{}");
    EXPECT_TRUE(handler->calls.empty());
    // One repeat before the restart and one after it; the first call marks and logs no repeat.
    EXPECT_EQ(log.Count("WX：单次上报事件[e1]已经上报过"), 2u);
}

}  // namespace WxAdapterTest
