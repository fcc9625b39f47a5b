#include "sdk/android/AndroidCalls.h"

#include <gtest/gtest.h>

#include <set>

#include "sdk/ISDK.h"
#include "sdk/SdkRoute.h"
#include "tests/sdk/SdkFixture.h"

using namespace GameFramework;
using Engine::AndroidKind;
using Engine::AndroidLibrary;
using Engine::AndroidValue;

namespace {

// Sample arguments by kind, and the value the stand-in answers by result kind.
#define SAMPLE_Int int32_t{-7}
#define SAMPLE_Long int64_t{9000000000}
#define SAMPLE_Float 1.5f
#define SAMPLE_Bool true
#define SAMPLE_Text SdkText("v")
#define SAMPLE_IntArray std::vector<int32_t>{1, 2}
#define SAMPLE_TextArray std::vector<std::string>{"a"}
#define SAMPLE_ARG(r, d, i, e) BOOST_PP_IF(i, SAMPLE_ARG_N, GF_SDK_EAT2)(i, e)
#define SAMPLE_ARG_N(i, e) GF_SDK_SEP(i) BOOST_PP_CAT(SAMPLE_, GF_SDK_KIND(e))

AndroidValue AnswerOf(AndroidKind kind) {
    switch (kind) {
        case AndroidKind::Bool: return true;
        case AndroidKind::Int: return int32_t{42};
        case AndroidKind::Long: return int64_t{1} << 40;
        case AndroidKind::Float: return 2.5f;
        case AndroidKind::Text: return Engine::AndroidText("answer");
        default: return std::monostate{};
    }
}

template <class F>
AndroidValue AsValue(F&& f) {
    using R = decltype(f());
    if constexpr (std::is_void_v<R>) {
        f();
        return std::monostate{};
    } else {
        return AndroidValue(f());
    }
}

struct RowCall {
    AndroidRowId id;
    AndroidValue (*call)();
};

// Every operation through the routing rule, with the sample arguments.
const std::vector<RowCall>& AllRoutedCalls() {
    static const std::vector<RowCall> calls = {
#define GF_ANDROID_CALL(Family, Operation, Method, Result, Class, Log, Line, Default, Params) \
    RowCall{GF_SDK_ROW_ID, [] { return AsValue([] { return SdkRoute::Operation(GF_SDK_EACH(SAMPLE_ARG, Params)); }); }},
#include "platform/AndroidCalls.def"
#undef GF_ANDROID_CALL
    };
    return calls;
}

// An other-platform SDK that records which operation it served.
class RecordingSdk : public ISDK {
public:
    std::vector<AndroidRowId> served;
#define GF_ANDROID_CALL(Family, Operation, Method, Result, Class, Log, Line, Default, Params)     \
    GF_SDK_RESULT(Result) Operation(GF_SDK_PARAMS_UNUSED(Params)) override {                    \
        served.push_back(GF_SDK_ROW_ID);                                                         \
        return GF_SDK_RESULT(Result)();                                                          \
    }
#include "platform/AndroidCalls.def"
#undef GF_ANDROID_CALL
};

class AndroidCallsTest : public SdkTest::SdkFixture {};

TEST_F(AndroidCallsTest, TableCounts) {
    std::map<std::string, int> perFamily;
    std::set<std::string> names;
    std::map<std::string, std::set<size_t>> overloads;
    int android = 0;
    for (const auto& row : AndroidCallTable::Rows()) {
        if (!row.hasAndroidMethod()) continue;
        ++android;
        ++perFamily[row.family];
        names.insert(row.operation);
        overloads[row.operation].insert(row.paramCount);
    }
    EXPECT_EQ(AndroidCallTable::Rows().size(), 240u);  // the other-platform interface
    EXPECT_EQ(android, 221);
    EXPECT_EQ(names.size(), 214u);
    std::set<std::string> overloaded;
    for (const auto& [name, counts] : overloads)
        if (counts.size() > 1) overloaded.insert(name);
    EXPECT_EQ(overloaded, (std::set<std::string>{"OnEvent", "OnEventDuration", "OnEventOnlyOnce", "OnNewEvent",
                                                 "OnNewEventOnlyOnce", "PlayEffect", "ShowBannerStatic"}));
    EXPECT_EQ(perFamily, (std::map<std::string, int>{
                             {"Ads", 28}, {"AppInfo", 46}, {"AppUser", 47}, {"Report", 12}, {"SDKTool", 88}}));
    EXPECT_EQ(AndroidLibrary::Methods().size(), 221u);
}

TEST_F(AndroidCallsTest, IgnoredSdkAnswersDefaultsWithoutCallOrLine) {
    AppSetting::IsIgnoreSDK = true;
    Engine::LogCapture log;
    for (const auto& rc : AllRoutedCalls()) {
        const auto& row = AndroidCallTable::Row(rc.id);
        if (std::string_view(row.family) == "Other") continue;  // not behind the switch
        EXPECT_EQ(rc.call(), Engine::ZeroOf(row.result)) << row.operation;
    }
    EXPECT_TRUE(AndroidLibrary::Calls().empty());
    EXPECT_FALSE(log.Contains("调用安卓"));
}

TEST_F(AndroidCallsTest, NativeModeWithOtherSdkCallsIt) {
    RecordingSdk sdk;
    AppSetting::SetEPlatformType(EReleasePlatform::RPWebGL_DY);
    ZelSDKManager::Instance()->OtherPlatformSdk(&sdk);
    for (const auto& rc : AllRoutedCalls()) {
        sdk.served.clear();
        rc.call();
        EXPECT_EQ(sdk.served, std::vector<AndroidRowId>{rc.id}) << AndroidCallTable::Row(rc.id).operation;
    }
    EXPECT_TRUE(AndroidLibrary::Calls().empty());
}

TEST_F(AndroidCallsTest, EveryAndroidRowReachesTheStandInOnce) {
    Engine::LogCapture log;
    for (const auto& rc : AllRoutedCalls()) {
        const auto& row = AndroidCallTable::Row(rc.id);
        AndroidLibrary::ClearCalls();
        log.Clear();
        if (row.result != AndroidKind::None) AndroidLibrary::Answer(row.method, AnswerOf(row.result));
        const AndroidValue result = rc.call();
        AndroidLibrary::ClearOverride(row.method);
        if (!row.hasAndroidMethod()) {
            EXPECT_TRUE(AndroidLibrary::Calls().empty()) << row.operation;
            EXPECT_EQ(result, Engine::ZeroOf(row.result));
            continue;
        }
        ASSERT_EQ(AndroidLibrary::Calls().size(), 1u) << row.operation;
        const auto& call = AndroidLibrary::Calls()[0];
        EXPECT_EQ(call.className, AndroidClass::kCommonClassName);
        EXPECT_EQ(call.methodName(), row.method);
        ASSERT_EQ(call.args.size(), row.paramCount) << row.operation;
        for (size_t i = 0; i < row.paramCount; ++i) EXPECT_EQ(Engine::KindOf(call.args[i]), row.params[i].kind);
        EXPECT_EQ(result, AnswerOf(row.result)) << row.operation;
        if (row.log == AndroidLogChannel::Silent) {
            EXPECT_FALSE(log.Contains("调用安卓")) << row.operation;
        } else {
            ASSERT_EQ(log.Count("调用安卓"), 1u) << row.operation;
            EXPECT_TRUE(log.Contains(std::string("调用安卓") + row.method + (row.result == AndroidKind::None ? ": " : ":: ")))
                << row.operation;
        }
    }
    EXPECT_EQ(Engine::AndroidBridge::InstancesMade(AndroidClass::kCommonClassName), 1);
}

TEST_F(AndroidCallsTest, LogLines) {
    struct Case {
        std::function<void()> call;
        std::string line;
    };
    AndroidLibrary::Answer("getAdsStatusStatic", int32_t{3});
    AndroidLibrary::Answer("getOnlineConfigParams", Engine::AndroidText());
    AndroidLibrary::Answer("getBannerSizeScale", 0.75f);
    const std::vector<Case> cases = {
        {[] { SdkRoute::ShowBannerStatic(2, true); }, "调用安卓showBannerStatic: pos[2]filterHighMemorySDK[True]"},
        {[] { SdkRoute::HideBannerStatic(); }, "调用安卓hideBannerStatic: "},
        {[] { SdkRoute::ShowVideoStatic(5); }, "调用安卓showVideoStatic:  flag[5]"},
        {[] { SdkRoute::GetAdsStatusStatic(1, 2); }, "调用安卓getAdsStatusStatic:: scene[1]id[2] 返回值为：[3]"},
        {[] { SdkRoute::GetBannerSizeScale(1); }, "调用安卓getBannerSizeScale:: pos[1] 返回值为：[0.75]"},
        {[] { SdkRoute::IsWifi(); }, "调用安卓isWifi::  返回值为：[False]"},
        {[] { SdkRoute::GetOnlineConfigParams("k"); }, "调用安卓getOnlineConfigParams:: param[k] 返回值为：[]"},
        {[] { SdkRoute::ShowInterstitialStatic(std::nullopt); }, "调用安卓showInterstitialStatic: game[]"},
        {[] { SdkRoute::ShowAdsStatic(1, 2, {1, 2, 3, 4}, {}, {}, {}, {}, {}); },
         "调用安卓showAdsStatic:: scene[1]id[2]rootRect[int[]]pictureRect[int[]]footerRect[int[]]titleColor[int[]]"
         "actionBackgroundColor[int[]]actionColor[int[]] 返回值为：[0]"},
        {[] { SdkRoute::VibrateStatic(int64_t{1} << 33, 2); }, "调用安卓vibrateStatic: milliseconds[8589934592]shakeLevel[2]"},
        {[] { SdkRoute::OnEventHomeApp(); }, "调用安卓onEventHomeApp: "},
        {[] { SdkRoute::ServerNoUiLoginAppStatic("wx", "open1", "pw"); },
         "调用安卓serverNoUiLoginAppStatic: atype[wx]openId[open1]unionPassword[]"},
        {[] { SdkRoute::RedeemOffCodeStatic("c1", "CODE"); }, "调用安卓redeemOffCodeStatic: InfoId[c1]CdkCode[]"},
        {[] { SdkRoute::GetDeviceId(); }, "调用安卓getDeviceId::  返回值为：[]"},
    };
    for (const auto& c : cases) {
        Engine::LogCapture log;
        c.call();
        EXPECT_TRUE(log.Contains(c.line)) << c.line << "\n got: " << (log.Lines().empty() ? "" : log.Lines().back());
    }
}

TEST_F(AndroidCallsTest, NullAndEmptyTextsPassUnchanged) {
    AndroidLibrary::Answer("getPackageName", Engine::AndroidText());
    EXPECT_EQ(SdkRoute::GetPackageName(), std::nullopt);
    AndroidLibrary::Answer("getPackageName", Engine::AndroidText(""));
    EXPECT_EQ(SdkRoute::GetPackageName(), SdkText(""));
    SdkRoute::ShareText(std::nullopt, "", "u");
    const auto& args = AndroidLibrary::Calls().back().args;
    EXPECT_EQ(std::get<Engine::AndroidText>(args[0]), std::nullopt);
    EXPECT_EQ(std::get<Engine::AndroidText>(args[1]), SdkText(""));
}

TEST_F(AndroidCallsTest, FailingCallRaisesWithoutLine) {
    AndroidLibrary::Fail("getVersionName", "boom");
    Engine::LogCapture log;
    EXPECT_THROW(SdkRoute::GetVersionName(), Engine::AndroidException);
    EXPECT_FALSE(log.Contains("调用安卓getVersionName"));
}

TEST_F(AndroidCallsTest, ClassSwitchPicksEachRowsClassOnceEach) {
    ZelSDKManager::useCommonGameActHelper = false;
    Engine::LogCapture log;
    EXPECT_THROW(SdkRoute::HideBannerStatic(), Engine::AndroidException);  // no such class in the stand-in
    EXPECT_FALSE(AndroidClass::HasHandle(AndroidClassSlot::AdsManagerTemplate));
    AndroidLibrary::ServeClass(AndroidClass::ClassName(AndroidClassSlot::AdsManagerTemplate));
    SdkRoute::HideBannerStatic();
    SdkRoute::SetRemoveAdsStatic();
    EXPECT_TRUE(AndroidClass::HasHandle(AndroidClassSlot::AdsManagerTemplate));
    EXPECT_FALSE(AndroidClass::HasHandle(AndroidClassSlot::GameActHelper));
    EXPECT_FALSE(AndroidClass::HasHandle(AndroidClassSlot::None));
    EXPECT_EQ(Engine::AndroidBridge::InstancesMade("com.varnok.ad.AdsManagerTemplate"), 1);
    AndroidLibrary::ServeClass(AndroidClass::ClassName(AndroidClassSlot::GameActHelper));
    SdkRoute::QvnGameStart();
    EXPECT_TRUE(AndroidClass::HasHandle(AndroidClassSlot::GameActHelper));
    EXPECT_EQ(AndroidLibrary::Calls().back().className, "com.varnok.game.GameActHelper");
}

TEST_F(AndroidCallsTest, MiniGameOnlyAndOtherVariants) {
    RecordingSdk sdk;
    ZelSDKManager::Instance()->OtherPlatformSdk(&sdk);  // not the native platform
    EXPECT_EQ(SdkRoute::GetIDFA(), std::nullopt);
    EXPECT_EQ(SdkRoute::IsAllowedUserNotificationStatic(), 0);
    SdkRoute::ShowIconAds();
    EXPECT_TRUE(sdk.served.empty());
    SdkRoute::HideBannerStatic();  // the Android path
    EXPECT_EQ(AndroidLibrary::Calls().size(), 1u);
    AppSetting::IsIgnoreSDK = true;
    SdkRoute::CleanAllFileCache();  // whenever one is set
    EXPECT_EQ(sdk.served.size(), 1u);
}

TEST(IsdkDefaults, ShowVideoWithTagAndWebGlDefault) {
    struct OnlyFlag : ISDK {
        std::vector<int> flags;
        void ShowVideoStatic(int32_t flag) override { flags.push_back(flag); }
    } sdk;
    static_cast<ISDK&>(sdk).ShowVideoStatic(4, 9);
    EXPECT_EQ(sdk.flags, std::vector<int>{4});
    ISDK bare;
    EXPECT_EQ(bare.WebGlGetStringSync("k", "dflt"), SdkText("dflt"));
    EXPECT_EQ(bare.WebGlGetStringSync("k", std::nullopt), std::nullopt);
    EXPECT_EQ(bare.GetPackageName(), std::nullopt);
    EXPECT_EQ(bare.GetStartNum(), 0);
}

}  // namespace

namespace {

TEST_F(AndroidCallsTest, SecretsNeverReachALogLine) {
    for (const char* method : {"serverLoginGetUserInfoStatic", "loginGetCurrentUserInfo", "getClipboardMsg",
                               "getUmengAppKey", "getDeviceId", "getUUID", "getAndroidId", "getIMEI", "getIMSI",
                               "getLocalMacAddress"})
        AndroidLibrary::Answer(method, Engine::AndroidText(std::string("MARK-") + method));
    Engine::LogCapture log;
    SdkRoute::ServerNoUiLoginAppStatic("wx", "open", "MARK-pw1");
    SdkRoute::ServerNoUiLoginSwitchAccount("wx", "open", "MARK-pw2");
    SdkRoute::CopyMsgToClipboard("MARK-clip");
    SdkRoute::LoginUploadUserDataStatic("key", "MARK-value");
    SdkRoute::RedeemVerifyCodeStatic("MARK-code1");
    SdkRoute::RedeemOffCodeStatic("info", "MARK-code2");
    SdkRoute::ServerLoginGetUnionCodeStatic("phone", "MARK-number");
    SdkRoute::SetGameLoginAccountId("MARK-account");
    SdkRoute::SetUserProperty("MARK-json", true);
    EXPECT_EQ(SdkRoute::ServerLoginGetUserInfoStatic(), SdkText("MARK-serverLoginGetUserInfoStatic"));
    SdkRoute::LoginGetCurrentUserInfo();
    SdkRoute::GetClipboardMsg();
    SdkRoute::GetUmengAppKey();
    EXPECT_EQ(SdkRoute::GetDeviceId(), SdkText("MARK-getDeviceId"));  // returned unchanged, logged without it
    SdkRoute::GetUUID();
    SdkRoute::GetAndroidId();
    SdkRoute::GetIMEI();
    SdkRoute::GetIMSI();
    SdkRoute::GetLocalMacAddress();
    EXPECT_EQ(log.Count("调用安卓"), 19u);
    for (const auto& line : log.Lines()) EXPECT_EQ(line.find("MARK"), std::string::npos) << line;
    EXPECT_TRUE(log.Contains("调用安卓setUserProperty: jsonString[]isSaveToLocal[True]"));
    // The stand-in still receives the values.
    EXPECT_EQ(std::get<Engine::AndroidText>(AndroidLibrary::CallsOf("copyMsgToClipboard")[0]->args[0]),
              SdkText("MARK-clip"));
}

}  // namespace

#include "serialization/files/FileManager.h"

namespace {

TEST_F(AndroidCallsTest, FileStoreMiniGameStorageUsesTheOtherPlatformSdk) {
    struct Storage : ISDK {
        std::map<std::string, std::string> kv;
        void WebGlSetStringSync(const SdkText& key, const SdkText& value) override { kv[*key] = value.value_or(""); }
        SdkText WebGlGetStringSync(const SdkText& key, const SdkText& defaultValue) override {
            auto it = kv.find(*key);
            return it == kv.end() ? defaultValue : SdkText(it->second);
        }
    } sdk;
    auto& files = Tools::FileManager::Instance();
    EXPECT_ANY_THROW(files.SaveWebGLFile("k", "v"));  // none set
    ZelSDKManager::Instance()->OtherPlatformSdk(&sdk);
    files.SaveWebGLFile("k", "v");
    EXPECT_EQ(sdk.kv.at("k"), "v");
    EXPECT_EQ(files.ReadWebGLFile("k"), "v");
    EXPECT_EQ(files.ReadWebGLFile("missing"), "");
    ZelSDKManager::Instance()->OtherPlatformSdk(nullptr);
    EXPECT_ANY_THROW(files.ReadWebGLFile("k"));
}

}  // namespace
