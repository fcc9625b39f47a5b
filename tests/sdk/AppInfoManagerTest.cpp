// The app-information facade: the channel table, the cached channel record, the
// reported online-parameter lookups, the two callbacks and the rows that log.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/events/MsgDispatcher.h"
#include "platform/Log.h"
#include "sdk/ISDK.h"
#include "sdk/SdkReports.h"
#include "sdk/cache/CacheData.h"
#include "tests/sdk/FacadeFixture.h"

namespace {

using namespace GameFramework;
using Engine::AndroidLibrary;

// Drives the app-information facade against a scripted Android library. A test sets what a
// platform method answers, starts the facade, calls it through Info(), then compares the returned
// value, the platform calls recorded and the log lines captured. Platform callbacks run the other
// way: a payload is sent to the SDK object by name, a frame is stepped, and the effect is checked.
// Static hooks, listeners and SDK pointers that refer to a test's locals are put back or cleared
// before the test ends.
class AppInfoManagerTest : public SdkTest::FacadeTest {
protected:
    // The online-parameter lookups reported so far, as (key, result, serial).
    std::vector<std::vector<std::string>> Lookups() const {
        std::vector<std::vector<std::string>> out;
        for (const auto& e : reports.JsonEvents())
            if (e.eventName == "vantor_online_config_params") {
                // Three empty strings to start with, so a property the event lacks shows as an
                // empty field. Properties are matched by key, so their order in the event does not
                // matter.
                std::vector<std::string> row(3);
                for (const auto& [k, v] : e.properties) {
                    if (k == "parameter_name") row[0] = v;
                    if (k == "result") row[1] = v;
                    if (k == "serial_num") row[2] = v;
                }
                out.push_back(row);
            }
        return out;
    }
};

TEST_F(AppInfoManagerTest, ChannelTable) {
    struct Case {
        const char* channel;
        std::pair<int32_t, int32_t> expected;
    };
    // The expected pair is the channel's number and the number behind its name: "xiaomi12" gives 3
    // and 12. Matching is case-sensitive ("OPPO" gives 0, 0), and oppo wins over vivo even when it
    // stands later in the text. A minus sign counts and spaces around the number do not, but "_2"
    // is no number and yields 0.
    const std::vector<Case> cases = {
        {"xiaomi12", {3, 12}}, {"googleplay", {5, 0}}, {"OPPO", {0, 0}},   {"", {0, 0}},
        {"vivo_oppo", {1, 0}}, {"oppo3", {1, 3}},      {"vivo_2", {2, 0}}, {"huawei", {4, 0}},
        {"toutiao-7", {6, -7}}, {" oppo 5 ", {1, 5}},
    };
    Start();
    for (const Case& c : cases) {
        // The answer changes on each pass after a single Start, so the channel has to be read
        // afresh on each call, unlike the channel record tested below.
        AndroidLibrary::Answer("getAppChannel", Engine::AndroidText(c.channel));
        Engine::LogCapture log;
        EXPECT_EQ(Info()->GetAppChannel_Override(), c.expected) << c.channel;
        // Just the empty text logs this line; "OPPO" also ends at 0, 0 but silently.
        EXPECT_EQ(log.Count("AppInfo:APPChannel为空"), std::string(c.channel).empty() ? 1u : 0u) << c.channel;
    }
    AndroidLibrary::Answer("getAppChannel", Engine::AndroidText());  // no text at all
    EXPECT_EQ(Info()->GetAppChannel_Override(), (std::pair<int32_t, int32_t>{0, 0}));
    // The name may be repeated: dropping it once would leave "oppo12", which is not a number, yet
    // 12 is expected.
    EXPECT_EQ(AppInfoManager::GetAppChannelChild("oppooppo12", "oppo"), 12);
    EXPECT_EQ(AppInfoManager::GetAppChannelChild("oppo99999999999", "oppo"), 0);  // beyond 32 bits
}

TEST_F(AppInfoManagerTest, ChannelRecordIsReadOnce) {
    Start();
    // chnlFlag is a JSON number here and must come back as the text "1"; chnlCountry is absent and
    // must come back empty.
    AndroidLibrary::Answer("getChannelInfoStatic", Engine::AndroidText(R"({"chnlAzb":"a","chnlAb":"b","chnlFlag":1})"));
    const ChannelInfo& first = Info()->GetChannelInfoStatic_Override();
    EXPECT_EQ(first.chnlAzb, "a");
    EXPECT_EQ(first.chnlAb, "b");
    EXPECT_EQ(first.chnlFlag, "1");
    EXPECT_EQ(first.chnlCountry, "");
    // A second platform read would return "changed", so the old value together with the call count
    // of one proves the record is cached.
    AndroidLibrary::Answer("getChannelInfoStatic", Engine::AndroidText(R"({"chnlAzb":"changed"})"));
    EXPECT_EQ(Info()->GetChannelInfoStatic_Override().chnlAzb, "a");
    EXPECT_EQ(AndroidLibrary::CallsOf("getChannelInfoStatic").size(), 1u);
    // Not a JSON object: every field empty, and kept so.
    Reset();
    Start();
    AndroidLibrary::Answer("getChannelInfoStatic", Engine::AndroidText("not json"));
    EXPECT_EQ(Info()->GetChannelInfoStatic_Override().chnlAzb, "");
}

TEST_F(AppInfoManagerTest, EveryOnlineParameterLookupIsReported) {
    AndroidLibrary::LoadProfile(R"({"onlineParameters":{"k":"v","empty":""}})");
    Start();
    // Drops whatever was recorded up to here, so that Lookups() holds just the four calls below.
    reports.ClearJsonEvents();
    EXPECT_EQ(Info()->GetOnlineConfigParams(std::string("k")), "v");
    EXPECT_EQ(Info()->GetOnlineConfigParams_Override(std::string("k")), "v");
    EXPECT_EQ(Info()->GetOnlineConfigParams(std::string("empty")), "");
    Info()->GetOnlineConfigParams(std::string("missing"));
    // One row per call through either entry point, so neither reports twice. The result is "1"
    // only for a non-empty value: a parameter that is present but empty reports "0", just like a
    // missing one.
    EXPECT_EQ(Lookups(), (std::vector<std::vector<std::string>>{
                             {"k", "1", ""}, {"k", "1", ""}, {"empty", "0", ""}, {"missing", "0", ""}}));
    // With the SDK off the lookup is still handed to analytics (whose own route then
    // sends nothing).
    std::vector<std::string> handed;
    // The hook is static and its replacement captures locals by reference, so the saved function
    // must be restored before the test returns.
    auto saved = SdkReports::ReportOnlineConfigParams;
    SdkReports::ReportOnlineConfigParams = [&](const std::string& key, const std::string& result, const std::string& serial) {
        handed.push_back(key + "=" + result);
        saved(key, result, serial);
    };
    AppSetting::IsIgnoreSDK = true;
    EXPECT_EQ(Info()->GetOnlineConfigParams(std::string("k")), std::nullopt);
    AppSetting::IsIgnoreSDK = false;
    // The profile holds "v" for this key, but with the SDK off the lookup yields nothing and is
    // reported as "0".
    EXPECT_EQ(handed, std::vector<std::string>{"k=0"});

    // A failing report is logged and the value still comes back.
    SdkReports::ReportOnlineConfigParams = [](const std::string&, const std::string&, const std::string&) {
        throw std::runtime_error("down");
    };
    Engine::LogCapture log;
    EXPECT_EQ(Info()->GetOnlineConfigParams(std::string("k")), "v");
    EXPECT_TRUE(log.Contains("上报在线参数异常[k]"));
    SdkReports::ReportOnlineConfigParams = saved;
}

TEST_F(AppInfoManagerTest, OnlineCountryCode) {
    // The local country code, which is the fallback when the online answer has no usable result.
    AndroidLibrary::Answer("getOsCountryCode", Engine::AndroidText("CN"));
    Start();
    struct Case {
        const char* payload;
        const char* code;
    };
    std::vector<std::string> received;
    Info()->GetOnlineOsCountryCode_Override([&](const std::string& code) { received.push_back(code); });
    EXPECT_EQ(AndroidLibrary::CallsOf("getOnlineOsCountryCode").size(), 1u);
    // "US" is passed on as it is; an empty result and a payload that is not JSON both end at the
    // local "CN".
    for (const Case c : {Case{R"({"result":"US"})", "US"}, Case{R"({"result":""})", "CN"}, Case{"garbage", "CN"}}) {
        Engine::LogCapture log;
        AndroidLibrary::SendCallback(ZelSDKManager::adsObjName, "OnlineIsoCountryCodeCallback", c.payload);
        Engine::EngineLoop::Step();
        ASSERT_FALSE(received.empty()) << c.payload;
        EXPECT_EQ(received.back(), c.code) << c.payload;
        EXPECT_EQ(log.Count("AppInfo:通过在线参数获取的设备地区为null，调用本地的："), std::string(c.code) == "CN" ? 1u : 0u);
    }
    EXPECT_EQ(received.size(), 3u);  // the callback stays set
    // Without a stored callback the code is only logged.
    Info()->OsCountryCodeCallBack = nullptr;
    Engine::LogCapture log;
    Info()->OnlineIsoCountryCodeCallback(R"({"result":""})");
    EXPECT_TRUE(log.Contains("AppInfo:收到设备地区回调："));
}

TEST_F(AppInfoManagerTest, OnlineParametersLoaded) {
    Start();
    int backs = 0;
    // Held in a variable because removal below needs the same handler; it captures the local
    // counter, so it must not stay registered past the test.
    MsgDispatcher::EventHandler handler([&](ObjectArray*) { ++backs; });
    MsgDispatcher::AddEventListener("OnOnlineParamBack", handler);
    struct Case {
        const char* payload;
        int sent;
    };
    // Code 1 raises the event whether it is text or a number; "0", a missing code and unparsable
    // text raise none.
    for (const Case c : {Case{R"({"code":"1"})", 1}, Case{R"({"code":1})", 1}, Case{R"({"code":"0"})", 0},
                         Case{"{}", 0}, Case{"x", 0}}) {
        backs = 0;
        AndroidLibrary::SendCallback(ZelSDKManager::adsObjName, "onlineParamLoadStateCallBack", c.payload);
        Engine::EngineLoop::Step();
        EXPECT_EQ(backs, c.sent) << c.payload;
    }
    MsgDispatcher::RemoveEventListener("OnOnlineParamBack", handler);
}

TEST_F(AppInfoManagerTest, RowsThatDiffer) {
    // Overrides just the three calls compared below, each with a value the Android side does not
    // give.
    struct Zel : ISDK {
        SdkText GetZelId() override { return std::string("zel-1"); }
        SdkText GetIDFA() override { return std::string("idfa"); }
        int32_t GetATTrackStateStatic() override { return 3; }
    } sdk;
    AndroidLibrary::Answer("getUmengAppKey", Engine::AndroidText("appkey"));
    Start();
    Engine::LogCapture log;
    // On Android the maker's id is the analytics app key; the tracking rows answer nothing.
    EXPECT_EQ(Info()->GetZelId(), "appkey");
    EXPECT_EQ(AndroidLibrary::CallsOf("getDeviceId").size(), 0u);
    EXPECT_EQ(Info()->GetIDFA(), std::nullopt);
    EXPECT_EQ(Info()->GetATTrackStateStatic(), 0);
    Info()->ShowAllowedUserATTrackStatic();
    EXPECT_TRUE(log.Contains("获取设备ID："));
    EXPECT_TRUE(log.Contains("调用代理层getATTrackStateStatic: 结果为:[0]"));
    EXPECT_TRUE(log.Contains("调用代理层showAllowedUserATTrackStatic:"));
    // The other-platform SDK in native mode.
    AppSetting::SetEPlatformType(EReleasePlatform::RPWebGL_DY);
    // The manager is handed a pointer to a local object, hence the reset to nullptr at the end of
    // the test.
    ZelSDKManager::Instance()->OtherPlatformSdk(&sdk);
    EXPECT_EQ(Info()->GetZelId(), "zel-1");
    EXPECT_EQ(Info()->GetIDFA(), "idfa");
    EXPECT_EQ(Info()->GetATTrackStateStatic(), 3);
    // The caller gets "idfa" while the brackets in the log stay empty. The search below is
    // case-sensitive, so the method name getIDFA in this line does not trip it.
    EXPECT_TRUE(log.Contains("调用代理层getIDFA: 结果为:[]"));
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("idfa"), std::string::npos) << line;
    ZelSDKManager::Instance()->OtherPlatformSdk(nullptr);
}

TEST_F(AppInfoManagerTest, DeviceIdsNeverReachALogLine) {
    // Each answer is the marker plus its method name: a getter wired to the wrong method fails its
    // comparison, while one search for the shared prefix covers all the ids.
    const std::string marker = "MARKER-7f3a";
    for (const char* method : {"getAndroidId", "getIMEI", "getIMSI", "getDeviceId", "getUUID", "getLocalMacAddress",
                               "getUmengAppKey"})
        AndroidLibrary::Answer(method, Engine::AndroidText(marker + method));
    Start();
    Engine::LogCapture log;
    EXPECT_EQ(Info()->GetAndroidId(), marker + "getAndroidId");
    EXPECT_EQ(Info()->GetIMEI(), marker + "getIMEI");
    EXPECT_EQ(Info()->GetIMSI(), marker + "getIMSI");
    EXPECT_EQ(Info()->GetDeviceId(), marker + "getDeviceId");
    EXPECT_EQ(Info()->GetUUID(), marker + "getUUID");
    EXPECT_EQ(Info()->GetLocalMacAddress(), marker + "getLocalMacAddress");
    EXPECT_EQ(Info()->GetZelId(), marker + "getUmengAppKey");
    // The calls are still logged, once each, with the value left out of the brackets.
    for (const char* line : {"调用代理层getAndroidId: 结果为:[]", "调用代理层getIMEI: 结果为:[]", "调用代理层getIMSI: 结果为:[]"})
        EXPECT_EQ(log.Count(line), 1u) << line;
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find(marker), std::string::npos) << line;
}

TEST_F(AppInfoManagerTest, DeviceIdOfTheGlobalCache) {
    Start();
    // Must run before the cache is loaded, since loading is what makes the id available.
    EXPECT_EQ(Info()->Dev_ID(), std::nullopt);  // no record loaded yet
    CacheDataUtility::LoadSDKCacheData();
    const auto id = Info()->Dev_ID();
    ASSERT_TRUE(id.has_value());
    EXPECT_GT(id->size(), 32u);
    EXPECT_EQ(id, CacheDataUtility::SDKGlobalCacheData().dev_id);
}

}  // namespace
