// What the SDK's function table reads of the ads facade: the rewarded-video switch,
// whether a video is ready (not asked under store review unless the platform's
// default-show switch is on), and the draw-video entry.
#include <gtest/gtest.h>

#include "ads_analytics/AdsManager.h"
#include "platform/Log.h"
#include "sdk/ISDK.h"
#include "sdk/SDKExtension.h"
#include "tests/sdk/FacadeFixture.h"

namespace {

using namespace GameFramework;
using Engine::AndroidLibrary;

class AdsManagerVideoTest : public SdkTest::FacadeTest {};

TEST_F(AdsManagerVideoTest, VideoReady) {
    struct DefaultShow : ISDK {
        bool defaultShow = false;
        bool IsVideoDefaultShowStatic() override { return defaultShow; }
        bool IsVideoReadyStatic() override { return true; }
        int32_t GetDesignModeStatic() override { return 1; }  // under review
    };
    struct Case {
        const char* name;
        bool versionPackage;
        bool underReview;
        bool nativeDefaultShow;  // a mini-game SDK whose default-show switch is on
        bool ready;
        size_t androidAsks;
    };
    const std::vector<Case> cases = {
        {"version package", true, true, false, true, 0},
        {"not under review", false, false, false, true, 1},
        {"under review", false, true, false, false, 0},
        {"under review, default show", false, true, true, true, 0},
    };
    for (const Case& c : cases) {
        Reset();
        DefaultShow sdk;
        sdk.defaultShow = c.nativeDefaultShow;
        AppSetting::IsVersionPackage = c.versionPackage;
        AndroidLibrary::Answer("getDesignModeStatic", int32_t{c.underReview ? 1 : 0});
        AndroidLibrary::Answer("isVideoReadyStatic", true);
        Start();
        if (c.nativeDefaultShow) {
            AppSetting::SetEPlatformType(EReleasePlatform::RPWebGL_DY);
            ZelSDKManager::Instance()->OtherPlatformSdk(&sdk);
        }
        Engine::LogCapture log;
        EXPECT_EQ(AdsManager::Instance()->isVideoReady(), c.ready) << c.name;
        // Only the review mode with the platform's default-show switch says so.
        EXPECT_EQ(log.Contains("审核开，平台通知开启激励视频"), c.underReview && c.nativeDefaultShow) << c.name;
        EXPECT_EQ(AndroidLibrary::CallsOf("isVideoReadyStatic").size(), c.androidAsks) << c.name;
        ZelSDKManager::Instance()->OtherPlatformSdk(nullptr);
        AppSetting::IsVersionPackage = false;
    }
}

TEST_F(AdsManagerVideoTest, RewardedVideoSwitchAndDrawVideo) {
    AndroidLibrary::Answer("isShowVideoStatic", false);
    AndroidLibrary::Answer("getDrawVideoButtonStatusStatic", int32_t{1});
    Start();
    EXPECT_FALSE(AdsManager::Instance()->IsCanShowVideo());
    AppSetting::IsVersionPackage = true;
    EXPECT_TRUE(AdsManager::Instance()->IsCanShowVideo());
    AppSetting::IsVersionPackage = false;
    Engine::LogCapture log;
    EXPECT_EQ(AdsManager::Instance()->GetDrawVideoButtonStatusStatic(), 1);
    EXPECT_TRUE(log.Contains("调用代理层getDrawVideoButtonStatusStatic: 结果为:[1]"));
    AdsManager::Instance()->ShowDrawVideoStatic();
    EXPECT_EQ(AndroidLibrary::CallsOf("showDrawVideoStatic").size(), 1u);
    // With the SDK off the answer is logged too.
    AppSetting::IsIgnoreSDK = true;
    EXPECT_EQ(AdsManager::Instance()->GetDrawVideoButtonStatusStatic(), 0);
    EXPECT_TRUE(log.Contains("调用代理层getDrawVideoButtonStatusStatic: 结果为:[0]"));
}

}  // namespace

namespace AdsBannerTests {
namespace {

using namespace GameFramework;
using Engine::AndroidLibrary;

class AdsManagerBannerTest : public SdkTest::FacadeTest {};

// The banner and interstitial calls the game makes, as the platform receives them.
TEST_F(AdsManagerBannerTest, BannerAndInterstitialReachThePlatform) {
    Start();
    AdsManager* ads = AdsManager::Instance();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->GameName, "SDKTest");
    ads->GameName = "PuzzleGame,LevelModel";
    ads->ShowBanner(1, true);
    const auto banner = AndroidLibrary::CallsOf("showBannerStatic");
    ASSERT_EQ(banner.size(), 1u);
    EXPECT_EQ(banner[0]->args, (std::vector<Engine::AndroidValue>{int32_t{1}, true}));
    ads->HideBanner();
    EXPECT_EQ(AndroidLibrary::CallsOf("hideBannerStatic").size(), 1u);
    AndroidLibrary::Answer("showInterstitialResult", true);
    Engine::LogCapture log;
    ads->ShowInterstNew("win", false);
    const auto inter = AndroidLibrary::CallsOf("showInterstitialResult");
    ASSERT_EQ(inter.size(), 1u);
    EXPECT_EQ(inter[0]->args, (std::vector<Engine::AndroidValue>{Engine::AndroidText("PuzzleGame,LevelModel"),
                                                                 Engine::AndroidText("win"), Engine::AndroidText("0")}));
    EXPECT_TRUE(log.Contains("调用代理层showInterstitialResult:game[PuzzleGame,LevelModel]interName[win]mtype[0] 结果为:[True]"));
}

}  // namespace
}  // namespace AdsBannerTests
