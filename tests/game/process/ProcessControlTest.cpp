// The game's process control over the SDK stand-in: the procedure row chosen from
// the channel tables, the banner, the UI sound and vibration fronts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/userdata/GlobalData.h"
#include "data/userdata/UserDataPrefs.h"
#include "game/config/ConfigMgr.h"
#include "game/process/ProcessControl.h"
#include "platform/Log.h"
#include "tests/sdk/FacadeFixture.h"

namespace ProcessControlTests {
namespace {

using namespace GameFramework;
using namespace GameFramework::MineGame;
using Engine::AndroidLibrary;

ChannelConfig Channel(int id, int noAB, int a, int b, int c) {
    ChannelConfig row;
    row.id = id;
    row.noAB = noAB;
    row.channelA = a;
    row.channelB = b;
    row.channelC = c;
    return row;
}

class ProcessControlTest : public SdkTest::FacadeTest {
protected:
    void SetUp() override {
        FacadeTest::SetUp();
        UserDataPrefs::OnInit();
        Start();
        // Platform 1 (Android) names procedures 11..14 by column; platform 3 (iOS) 31..34.
        ConfigMgr& mgr = ConfigMgr::Instance();
        mgr.dicChannel.TryAdd(1, Channel(1, 11, 12, 13, 14));
        mgr.dicChannel.TryAdd(3, Channel(3, 31, 32, 33, 34));
        // Row 1 is the fallback; the other ids match the columns above one to one. The fallback
        // has to exist here, or the cases that end in it would find no row.
        for (int id : {1, 11, 12, 13, 14, 31, 32, 33, 34}) {
            ChannelProcedureConfig row;
            row.id = id;
            mgr.dicChannelProcedure.TryAdd(id, row);
        }
    }
};

TEST_F(ProcessControlTest, TheProcedureRowByChannelPlatformAndUser) {
    struct Case {
        const char* what;
        int channel;
        EReleasePlatform platform;
        bool installVersion, underReview;
        int row;
        bool channelReset;
        std::vector<std::string> lines;
        size_t errors;
    };
    const Case cases[] = {
        {"channel -1: the noAB column", -1, EReleasePlatform::RPAndroid, true, false, 11, false,
         {"当前获取到的AB测试: NOAB", "当前渠道: RPAndroid", "当前流程id: 11"}, 0},
        {"channel A", 0, EReleasePlatform::RPAndroid, true, false, 12, false, {"当前获取到的AB测试: channelA"}, 0},
        {"channel C", 2, EReleasePlatform::RPAndroid, true, true, 14, false, {"当前流程id: 14"}, 0},
        {"an existing user: row 1, channel reset", 1, EReleasePlatform::RPAndroid, false, false, 1, true,
         {"当前为老用户", "当前流程id: 1"}, 0},
        {"iOS under review: row 1", 1, EReleasePlatform::RPIOS, true, true, 1, false, {"当前为IOS开审核状态"}, 0},
        {"iOS not under review", 1, EReleasePlatform::RPIOS, true, false, 33, false, {"当前渠道: RPIOS"}, 0},
        {"channel 5 has no column: row 1", 5, EReleasePlatform::RPAndroid, true, false, 1, false,
         {"当前获取到的AB测试: 5", "当前流程id: 1"}, 1},
        {"a platform without a row: row 1", 0, EReleasePlatform::RPGoogle, true, false, 1, false,
         {"当前渠道: RPGoogle"}, 1},
    };
    for (const Case& c : cases) {
        // A fresh SDK layer: the review state is read once, when it starts.
        Reset();
        AppSetting::SetReleasePlatform(c.platform);
        AndroidLibrary::Answer("getAppChannelId", int32_t{c.channel});
        AndroidLibrary::Answer("isInstallVersion", c.installVersion);
        // The answers have to be in place before Start, since a review state set later would not
        // be seen.
        AndroidLibrary::Answer("getDesignModeStatic", int32_t{c.underReview ? 1 : 0});
        Start();
        // Drops the calls made during Start, so that the count of setAppChannelId below belongs to
        // InitProcedure alone.
        AndroidLibrary::ClearCalls();
        // Opened after Start for the same reason: the error count covers InitProcedure only.
        Engine::LogCapture log;
        ProcessControl* control = ProcessControl::I();
        control->InitProcedure();
        ASSERT_TRUE(control->procedureConfig) << c.what;
        // Channels 0, 1 and 2 mean columns A, B and C: channel 2 on Android gives 14, channel 1 on
        // iOS gives 33. An existing user, or iOS under review, gets row 1 whatever the channel.
        EXPECT_EQ(control->procedureConfig->id, c.row) << c.what;
        const auto resets = AndroidLibrary::CallsOf("setAppChannelId");
        EXPECT_EQ(resets.size(), c.channelReset ? 1u : 0u) << c.what;
        // The size check above does not stop the test, so the list is tested again before its
        // first entry is read.
        if (c.channelReset && !resets.empty()) {
            EXPECT_EQ(resets[0]->args[0], Engine::AndroidValue(int32_t{-1}));
        }
        for (const std::string& line : c.lines) EXPECT_TRUE(log.Contains(line)) << c.what << ": " << line;
        // Row 1 by rule, for an existing user or an iOS review, logs no error; row 1 because a
        // column or platform row is missing logs one.
        EXPECT_EQ(log.Lines(Engine::LogType::Error).size(), c.errors) << c.what;
    }
    // The platform is static and would otherwise stay at the last case's value for later tests.
    AppSetting::SetReleasePlatform(EReleasePlatform::RPAndroid);
}

TEST_F(ProcessControlTest, WithoutRowOneTheLastLineSaysNone) {
    // The channel table stays filled, so a row id is still found, but neither that row nor the
    // fallback exists and procedureConfig stays null.
    ConfigMgr::Instance().dicChannelProcedure.clear();
    AndroidLibrary::Answer("isInstallVersion", true);
    Engine::LogCapture log;
    ProcessControl::I()->InitProcedure();
    EXPECT_FALSE(ProcessControl::I()->procedureConfig);
    EXPECT_TRUE(log.Contains("当前流程id: none"));
}

TEST_F(ProcessControlTest, BannerAndVibrationFronts) {
    ProcessControl::I()->ShowBanner();
    const auto shown = AndroidLibrary::CallsOf("showBannerStatic");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->args, (std::vector<Engine::AndroidValue>{int32_t{1}, true}));
    ProcessControl::I()->CloseBanner();
    EXPECT_EQ(AndroidLibrary::CallsOf("hideBannerStatic").size(), 1u);
    GlobalData::SetVibration(1);
    JumpSDKTools::Vibrate(80, 1);
    GlobalData::SetVibration(0);
    JumpSDKTools::Vibrate(5, 1);
    const auto vibrations = AndroidLibrary::CallsOf("vibrateStatic");
    ASSERT_EQ(vibrations.size(), 1u) << "only while the setting is on";
    // The one recorded call carries 80, so it is the first Vibrate that passed and the one of 5
    // that was held back.
    EXPECT_EQ(vibrations[0]->args, (std::vector<Engine::AndroidValue>{int64_t{80}, int32_t{1}}));
}

}  // namespace
}  // namespace ProcessControlTests
