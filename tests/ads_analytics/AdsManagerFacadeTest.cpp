// The ads facade as the game and the platform use it: the remove-ads rule, the
// first-interstitial rule, the three interstitial forms with their pause, the
// interstitial callbacks, the rewarded-video request in every mode and its result,
// and the platform's video-button state. Frames run through the stand-in, the
// callbacks arrive by name on "ZelSDKManager".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads_analytics/IZelVideoBtn.h"
#include "platform/Button.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "sdk/ISDK.h"
#include "sdk/SDKExtension.h"
#include "sdk/cache/CacheData.h"
#include "tests/ads_analytics/AdsFixture.h"

namespace AdsFacadeTests {
namespace {

using namespace GameFramework;
using Engine::AndroidLibrary;
using Engine::AndroidText;
using Engine::AndroidValue;
using Values = std::vector<AndroidValue>;
using Strings = std::vector<std::string>;

class AdsManagerFacadeTest : public AdsTest::AdsFixture {};

TEST_F(AdsManagerFacadeTest, DefaultsOfTheComponent) {
    Start();
    const AdsManager& ads = Ads();
    EXPECT_EQ(ads.GameName, "SDKTest");
    EXPECT_FALSE(ads.IsOpenAdsRepory);
    EXPECT_FALSE(ads.videoPlayAction);
    EXPECT_EQ(ads.FirstInterstTimes, 0);
    EXPECT_EQ(ads.ShowVideoInterval, 0);
    EXPECT_FLOAT_EQ(ads.wait2.seconds, 0.2f);
    EXPECT_EQ(ads.TitleColor, (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(ads.InformationFlowscene, 2);
    EXPECT_EQ(ads.InformationFlowID, 99);
    EXPECT_FALSE(ads.isUseNewInfoFlow);
    EXPECT_EQ(ads.currInformationFlowId, -1);
    EXPECT_FALSE(ads.LstInformationFlowRoot);
}

// Removed by the platform, by the game's cache record, or not at all: asked anew,
// with its line, on every banner and interstitial request.
TEST_F(AdsManagerFacadeTest, RemoveAdsRuleOnEveryRequest) {
    struct Case {
        const char* name;
        int32_t platform;
        int32_t cache;
        const char* line;  // written once per request, or none
    };
    const std::vector<Case> cases = {
        {"platform", 1, 0, "去广告标记1为1"},
        {"cache record", 0, 1, "去广告标记2为1"},
        {"both: the platform's line", 1, 1, "去广告标记1为1"},
        {"neither", 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        AndroidLibrary::Answer("getRemoveAdsState", c.platform);
        AndroidLibrary::Answer("isInterstitialReadyStatic", true);
        Start();
        CacheDataUtility::SDKCacheData().RemoveAdsState = c.cache;
        Ads().FirstInterstTimes = 60;  // a refusal of the run-time rule would be logged
        AndroidLibrary::Answer("getDurationTimeStatic", int32_t{600});
        Engine::LogCapture log;
        Ads().ShowBanner(0, false);
        Ads().ShowInterst(false);
        Ads().ShowInterstNew("win", false);
        Ads().ShowTimerInterst("timer", false);
        const bool canShow = Ads().IsCanShowInters();
        const bool removed = c.line != nullptr;
        EXPECT_EQ(AdsManager::GetRemoveAdsState_Override(), removed ? 1 : 0);
        EXPECT_EQ(AdsManager::IsOpenRemoveAds_Override(), removed);
        EXPECT_EQ(ArgsOf("showBannerStatic").size(), removed ? 0u : 1u);
        EXPECT_EQ(ArgsOf("showInterstitialStatic").size(), removed ? 0u : 1u);
        EXPECT_EQ(ArgsOf("showInterstitialResult").size(), removed ? 0u : 2u);
        EXPECT_EQ(canShow, !removed);
        EXPECT_EQ(TakeMessages(), removed ? Strings{} : Strings(3, "GF_ShowInterst"));
        EXPECT_FALSE(log.Contains("App运行时长为"));
        // The banner, the three shows, the query and the two direct asks.
        if (removed) {
            EXPECT_EQ(log.Count(c.line), 7u);
        }
        EXPECT_FALSE(log.Contains(c.platform == 1 ? "去广告标记2为1" : "去广告标记1为1"));
        CacheDataUtility::SDKCacheData().RemoveAdsState = 0;
    }
}

TEST_F(AdsManagerFacadeTest, FirstInterstitialWaitsForTheRunTime) {
    struct Case {
        int32_t running;
        bool shown;
    };
    for (const Case& c : {Case{119, false}, Case{120, true}}) {
        SCOPED_TRACE(c.running);
        Fresh();
        AndroidLibrary::Answer("getDurationTimeStatic", c.running);
        Start();
        Ads().SetFirstInterstTimes(120);
        EXPECT_EQ(Ads().FirstInterstTimes, 120);
        Engine::LogCapture log;
        Ads().ShowInterstNew("win", false);
        EXPECT_EQ(ArgsOf("showInterstitialResult").size(), c.shown ? 1u : 0u);
        EXPECT_EQ(TakeMessages(), c.shown ? Strings{"GF_ShowInterst"} : Strings{});
        EXPECT_EQ(log.Contains("Ads:App运行时长为[119],设置的插屏第一次显示时间为[120] 是否显示插屏[False]"), !c.shown);
        EXPECT_EQ(log.Contains("App运行时长为"), !c.shown);
    }
}

// The three forms reach the platform with the game text (and placement and type);
// the pause holds the game for 0.5 s of real time only when an interstitial is ready.
TEST_F(AdsManagerFacadeTest, InterstitialFormsAndThePause) {
    enum class Form { Plain, New, Timer };
    struct Case {
        const char* name;
        Form form;
        bool pause;
        bool ready;
        bool paused;
    };
    const std::vector<Case> cases = {
        {"plain, pause", Form::Plain, true, false, true},  // the plain form does not ask
        {"plain, no pause", Form::Plain, false, true, false},
        {"new, pause, ready", Form::New, true, true, true},
        {"new, pause, not ready", Form::New, true, false, false},
        {"new, no pause", Form::New, false, true, false},
        {"timer, pause, ready", Form::Timer, true, true, true},
        {"timer, pause, not ready", Form::Timer, true, false, false},
    };
    Engine::GameObject* events = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        AndroidLibrary::Answer("isInterstitialReadyStatic", c.ready);
        AndroidLibrary::Answer("showInterstitialResult", true);
        Start();
        Ads().GameName = "PuzzleGame,LevelModel";
        if (events) Engine::Object::DestroyImmediate(events);
        events = Engine::GameObject::Create("EventSystem");
        events->AddComponent<Engine::EventSystem>();
        Engine::Time::setTimeScale(0.5f);  // not what the pause goes back to
        Engine::LogCapture log;
        switch (c.form) {
            case Form::Plain: Ads().ShowInterst(c.pause); break;
            case Form::New: Ads().ShowInterstNew("GameSuccess", c.pause); break;
            case Form::Timer: Ads().ShowTimerInterst("Timer", c.pause); break;
        }
        EXPECT_EQ(TakeMessages(), Strings{"GF_ShowInterst"});
        const AndroidText game("PuzzleGame,LevelModel");
        if (c.form == Form::Plain) {
            EXPECT_EQ(ArgsOf("showInterstitialStatic"), std::vector<Values>{{game}});
            EXPECT_TRUE(AndroidLibrary::CallsOf("isInterstitialReadyStatic").empty());
        } else {
            const char* type = c.form == Form::New ? "0" : "1";
            const char* placement = c.form == Form::New ? "GameSuccess" : "Timer";
            const std::vector<Values> shown = {{game, AndroidText(placement), AndroidText(type)}};
            EXPECT_EQ(ArgsOf("showInterstitialResult"), shown);
            EXPECT_TRUE(log.Contains(std::string("调用代理层showInterstitialResult:game[PuzzleGame,LevelModel]interName[") +
                                     placement + "]mtype[" + type + "] 结果为:[True]"));
            // Readiness is asked after the show, and only for a pause.
            const std::vector<Values> asked = {{game, AndroidText(type)}};
            EXPECT_EQ(ArgsOf("isInterstitialReadyStatic"), c.pause ? asked : std::vector<Values>{});
            if (c.pause) {
                EXPECT_TRUE(log.Contains(std::string("调用代理层isInterstitialReadyStatic:game[PuzzleGame,LevelModel]mtype[") +
                                         type + "] 结果为:[" + (c.ready ? "True" : "False") + "]"));
            }
        }
        if (!c.paused) {
            EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.5f);
            EXPECT_TRUE(events->activeSelf());
            continue;
        }
        EXPECT_EQ(Engine::Time::timeScale(), 0);
        EXPECT_FALSE(events->activeSelf());
        EXPECT_EQ(Engine::EventSystem::current(), nullptr);
        EXPECT_EQ(Ads().eventSystem.get(), events);
        Play(0.45f);
        EXPECT_EQ(Engine::Time::timeScale(), 0);
        EXPECT_FALSE(events->activeSelf());
        Play(0.1f);
        EXPECT_EQ(Engine::Time::timeScale(), 1);
        EXPECT_TRUE(events->activeSelf());
    }
}

TEST_F(AdsManagerFacadeTest, ThePauseRunsWithoutAnEventSystem) {
    Start();
    Ads().ShowInterst(true);
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    EXPECT_FALSE(Ads().eventSystem);
    Play(0.55f);
    EXPECT_EQ(Engine::Time::timeScale(), 1);
}

TEST_F(AdsManagerFacadeTest, InterstitialCallbacksReachTheSubscribers) {
    Start();
    std::vector<std::string> heard;
    const Engine::Delegate<void(bool)> played([&](bool opened) { heard.push_back(opened ? "opened" : "not opened"); });
    const Engine::Delegate<void()> closed([&] { heard.push_back("closed"); });
    // Without subscribers a callback only logs.
    Engine::LogCapture log;
    Callback("showInterstitialResult", R"({"result":"1"})");
    Callback("showInterstitialClose", "");
    EXPECT_TRUE(log.Contains(R"(Ads:收到插屏打开结果回调：{"result":"1"})"));
    EXPECT_TRUE(log.Contains("Ads:收到插屏关闭回调"));
    Ads().InterstPlayCallBack.Add(played);
    Ads().InterstCloseCallBack.Add(closed);
    struct Case {
        const char* payload;
        const char* heard;
    };
    const std::vector<Case> cases = {
        {R"({"result":"1"})", "opened"},
        {R"({"result":"0"})", "not opened"},
        {R"({"result":1})", "opened"},
        {R"({})", "not opened"},
        {"not json", "not opened"},
    };
    for (const Case& c : cases) {
        Callback("showInterstitialResult", c.payload);
        EXPECT_EQ(heard, Strings{c.heard}) << c.payload;
        heard.clear();
    }
    Callback("showInterstitialClose", "anything");
    EXPECT_EQ(heard, Strings{"closed"});
    heard.clear();
    Ads().InterstPlayCallBack.Remove(played);
    Ads().InterstCloseCallBack.Remove(closed);
    Callback("showInterstitialResult", R"({"result":"1"})");
    Callback("showInterstitialClose", "");
    EXPECT_TRUE(heard.empty());
}

// ---- rewarded video

struct Results {
    std::vector<std::string> heard;
    AdsManager::VideoResult Callback(const std::string& who) {
        return [this, who](const std::string& flag, bool success) {
            heard.push_back(who + ":" + flag + ":" + (success ? "True" : "False"));
        };
    }
    Strings Take() { return std::exchange(heard, {}); }
};

TEST_F(AdsManagerFacadeTest, RewardedVideoInEachMode) {
    enum class Mode { VersionPackage, Release, DebugSkip, DebugNoSkip, SdkOff };
    struct Case {
        const char* name;
        Mode mode;
        bool platform;     // the request reaches the platform
        const char* early;  // what the caller hears 0.2 s after asking (empty: nothing yet)
    };
    const std::vector<Case> cases = {
        {"version package", Mode::VersionPackage, false, "a:1:True"},
        {"release", Mode::Release, true, ""},
        {"debug, skip switch on", Mode::DebugSkip, false, "a:1:True"},
        {"debug, skip switch off", Mode::DebugNoSkip, true, ""},
        {"SDK off", Mode::SdkOff, false, "a:1:False"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        AndroidLibrary::Answer("isDebugVersion", c.mode == Mode::DebugSkip || c.mode == Mode::DebugNoSkip);
        Start();
        AppSetting::IsVersionPackage = c.mode == Mode::VersionPackage;
        GlobalData::SetJumpVideo(c.mode == Mode::DebugSkip);
        AppSetting::IsIgnoreSDK = c.mode == Mode::SdkOff;
        Engine::Time::setTimeScale(0);  // the wait runs on real time
        Results results;
        Ads().ShowVide(VideFlag::Flag2, results.Callback("a"), 5);
        Play(0.15f);
        EXPECT_TRUE(results.heard.empty());
        EXPECT_TRUE(messages.empty());
        Play(0.1f);
        EXPECT_EQ(results.Take(), *c.early ? Strings{c.early} : Strings{});
        EXPECT_EQ(TakeMessages(), Strings{"GF_ShowAdsVideo"});
        EXPECT_EQ(ArgsOf("showVideoStatic"), c.platform ? std::vector<Values>{{int32_t{1}}} : std::vector<Values>{});
        EXPECT_EQ(GlobalData::IsLookVideo(), c.platform);
        if (c.platform) {
            AppSetting::IsIgnoreSDK = false;
            Callback("afterVideo", R"({"videoFlag":"1","result":"0"})");
            EXPECT_EQ(results.Take(), Strings{"a:1:True"});
            EXPECT_EQ(TakeMessages(), Strings{"GF_AdsPlayCallBack(True)"});
            EXPECT_FALSE(GlobalData::IsLookVideo());
        }
        // The version package lets the next request through at once; every other
        // mode holds it for 4 s (unscaled).
        Ads().ShowVide(VideFlag::Flag3, results.Callback("b"), 6);
        Play(0.25f);
        const bool again = c.mode == Mode::VersionPackage;
        EXPECT_EQ(results.Take(), again ? Strings{"b:2:True"} : Strings{});
        EXPECT_EQ(TakeMessages(), again ? Strings{"GF_ShowAdsVideo"} : Strings{});
        EXPECT_FALSE(GlobalData::IsLookVideo());
        AppSetting::IsIgnoreSDK = false;
    }
}

// A mini-game SDK gets the flag and the id.
TEST_F(AdsManagerFacadeTest, MiniGameSdkGetsTheFlagAndTheId) {
    struct Recording : ISDK {
        using ISDK::ShowVideoStatic;
        std::vector<std::pair<int32_t, int32_t>> shown;
        void ShowVideoStatic(int32_t flag, int32_t tag) override { shown.emplace_back(flag, tag); }
    } sdk;
    Start();
    AppSetting::SetEPlatformType(EReleasePlatform::RPWebGL_DY);
    ZelSDKManager::Instance()->OtherPlatformSdk(&sdk);
    Ads().ShowVide(VideFlag::Flag3, nullptr, 42);
    Play(0.25f);
    EXPECT_EQ(sdk.shown, (std::vector<std::pair<int32_t, int32_t>>{{2, 42}}));
    EXPECT_TRUE(AndroidLibrary::CallsOf("showVideoStatic").empty());
    ZelSDKManager::Instance()->OtherPlatformSdk(nullptr);
}

// The reward goes to the caller who asked: a request within the guard changes
// nothing and hears nothing.
TEST_F(AdsManagerFacadeTest, TwoRequestsOneSecondApart) {
    Start();
    Results results;
    Ads().ShowVide(VideFlag::Flag1, results.Callback("first"), 1);
    Play(1.0f);
    Ads().ShowVide(VideFlag::Flag2, results.Callback("second"), 2);
    Play(1.0f);
    EXPECT_EQ(ArgsOf("showVideoStatic"), std::vector<Values>{{int32_t{0}}});
    EXPECT_EQ(TakeMessages(), Strings{"GF_ShowAdsVideo"});
    Callback("afterVideo", R"({"videoFlag":"0","result":"0"})");
    EXPECT_EQ(results.Take(), Strings{"first:0:True"});
    // The guard ends 4 s after the first request; the stored callback stays.
    Play(2.0f);
    Callback("afterVideo", R"({"videoFlag":"0","result":"1"})");
    EXPECT_EQ(results.Take(), Strings{"first:0:False"});
    Ads().ShowVide(VideFlag::Flag2, results.Callback("third"), 3);
    Play(0.25f);
    EXPECT_EQ(ArgsOf("showVideoStatic").size(), 2u);
}

TEST_F(AdsManagerFacadeTest, EndOfAVideo) {
    struct Case {
        const char* name;
        const char* payload;
        bool reports;  // IsOpenAdsRepory
        const char* line;
        const char* heard;
        bool success;
        size_t labels;  // label events of the report
    };
    const std::vector<Case> cases = {
        {"success, reports off", R"({"videoFlag":"0","result":"0"})", false,
         "Ads:解析视频回调：videoFlag[0] result[0] ", "0:True", true, 0},
        {"success, reports on", R"({"videoFlag":"0","result":"0"})", true,
         "Ads:解析视频回调：videoFlag[0] result[0] ", "0:True", true, 1},
        {"failure, reports on", R"({"videoFlag":"1","result":"1"})", true,
         "Ads:解析视频回调：videoFlag[1] result[1] ", "1:False", false, 0},
        {"no videoFlag", R"({"result":"0"})", false, "Ads:解析视频回调：videoFlag[] result[0] ", ":True", true, 0},
        {"not JSON", "garbage", true, "Ads:解析视频回调：videoFlag[] result[] ", ":False", false, 0},
        {"a JSON array", R"([1,2])", true, "Ads:解析视频回调：videoFlag[] result[] ", ":False", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Start();
        Ads().IsOpenAdsRepory = c.reports;
        std::vector<std::string> heard;
        Ads().videoPlayAction = [&](const std::string& flag, bool success) {
            heard.push_back(flag + ":" + (success ? "True" : "False"));
        };
        GlobalData::SetIsLookVideo(true);
        AndroidLibrary::ClearCalls();
        Engine::LogCapture log;
        Callback("afterVideo", c.payload);
        EXPECT_FALSE(GlobalData::IsLookVideo());
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_EQ(heard, Strings{c.heard});
        EXPECT_EQ(TakeMessages(), Strings{std::string("GF_AdsPlayCallBack(") + (c.success ? "True" : "False") + ")"});
        EXPECT_EQ(AndroidLibrary::CallsOf("onEvent").size(), c.labels);
    }
}

TEST_F(AdsManagerFacadeTest, AnExceptionInsideTheRequestClearsTheVideoFlag) {
    Start();
    AndroidLibrary::Fail("showVideoStatic", "no ad helper");
    Results results;
    Engine::LogCapture log;
    Ads().ShowVide(VideFlag::Flag1, results.Callback("a"), 1);
    Play(0.25f);
    EXPECT_FALSE(GlobalData::IsLookVideo());
    EXPECT_TRUE(results.heard.empty());
    EXPECT_TRUE(log.Contains("Ads:激励视频请求异常：no ad helper"));
}

// ---- the platform's video-button state

struct VideoButton : Engine::Behaviour, IZelVideoBtn {
    std::vector<BtnState> states;
    void SetButtonState(BtnState state) override { states.push_back(state); }
    void VideoBtnShow(bool) override {}
};

TEST_F(AdsManagerFacadeTest, VideoButtonStatusFromThePlatform) {
    struct Case {
        const char* name;
        const char* status;
        bool started;
        bool underReview;
        bool defaultShow;  // the platform's default-show switch (a mini-game SDK)
        bool versionPackage;
        bool sent;
        std::vector<BtnState> states;
    };
    const char* ready = "2";
    const std::vector<Case> cases = {
        {"ready", ready, true, false, false, false, true, {BtnState::Active}},
        {"not ready", "1", true, false, false, false, true, {BtnState::ActiveNotClick}},
        {"under review, default show off", ready, true, true, false, false, false, {}},
        {"under review, default show on", ready, true, true, true, false, true, {BtnState::Active}},
        {"version package", ready, true, false, false, true, false, {}},
        {"before the SDK start", ready, false, false, false, false, false, {}},
    };
    struct DefaultShow : ISDK {
        bool IsVideoDefaultShowStatic() override { return true; }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        DefaultShow sdk;
        AndroidLibrary::Answer("getDesignModeStatic", int32_t{c.underReview ? 1 : 0});
        AndroidLibrary::Answer("isShowVideoStatic", true);
        VideoButton* video = nullptr;
        if (c.started) {
            Start();
            Engine::Button* button = Engine::GameObject::Create("video")->AddComponent<Engine::Button>();
            video = button->gameObject()->AddComponent<VideoButton>();
            SDKExtension::BindFunctionBtn(SDKOpenFunction::AdsVideo, {button});
            if (c.defaultShow) {
                AppSetting::SetEPlatformType(EReleasePlatform::RPWebGL_DY);
                ZelSDKManager::Instance()->OtherPlatformSdk(&sdk);
            }
        } else {
            ZelSDKManager::Instance()->AddSdkQorvComponent<AdsManager>();
        }
        AppSetting::IsVersionPackage = c.versionPackage;
        Engine::LogCapture log;
        const std::string status = c.status;
        Callback("setVideoButtonStatus", R"({"status":")" + status + R"("})");
        EXPECT_TRUE(log.Contains("Ads:收到插件视频按钮状态：status[" + status + "]"));
        EXPECT_EQ(log.Contains("发送按钮状态到业务层：status[" + status + "]"), c.sent);
        EXPECT_EQ(TakeMessages(), c.sent ? Strings{"VideoButtonStatus(" + status + ")"} : Strings{});
        if (video) {
            EXPECT_EQ(video->states, c.states);
        }
        if (c.sent) {
            EXPECT_EQ(SDKExtension::IsOpen(SDKOpenFunction::VideoIsReady, false), status == "2");
        }
        if (c.started) ZelSDKManager::Instance()->OtherPlatformSdk(nullptr);
    }
}

}  // namespace
}  // namespace AdsFacadeTests
