// The tracking-permission reward flow: the state from the platform's tracking state
// and the two stored flags, the once-only steps, the entry's refusals, the open
// button's request or settings page and the stored reward. The platform's answers
// come from an other-platform SDK in native mode (the only one that answers tracking
// states); on Android the tracking state reads 0.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/userdata/GlobalData.h"
#include "data/userdata/UserDataPrefs.h"
#include "sdk/IDFAHelper.h"
#include "sdk/ISDK.h"
#include "tests/sdk/TrackingSdk.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace GameFramework;

// Adds nothing of its own. The tests steer the fixture's sdk by its tracking value and read back
// its list of calls, kept as text in call order.
class IDFAHelperTest : public SdkTest::TrackingTest {};

// The state is settled in this order: tracking 2 gives NoIDFA, then a stored reward gives
// ReceiveAward, then tracking 1 gives NoReceiveAward, and the other values tested give NoOpenIDFA.
TEST_F(IDFAHelperTest, UpdateStateFromTheTrackingStateAndTheStoredFlags) {
    struct Case {
        int32_t tracking;
        int32_t isOpen, received;  // stored before
        IDFAEntryState state;
        int32_t isOpenAfter;
        std::vector<std::string> steps;
    };
    // Tracking 1 sends the open step even when the open flag was already stored, as the third row
    // shows; holding it to once is left to the once-only event. The close step needs a stored
    // flag: tracking 0 sends it after 1 and nothing after 0. A collected reward does not stop the
    // open flag from being cleared, as with tracking -1.
    const Case cases[] = {
        {2, 1, 1, IDFAEntryState::NoIDFA, 1, {}},  // unavailable: the flags are not looked at
        {1, 0, 0, IDFAEntryState::NoReceiveAward, 1, {"Open_Puzzle"}},
        {1, 1, 1, IDFAEntryState::ReceiveAward, 1, {"Open_Puzzle"}},
        {0, 0, 0, IDFAEntryState::NoOpenIDFA, 0, {}},
        {0, 1, 0, IDFAEntryState::NoOpenIDFA, 0, {"Close_Puzzle"}},  // withdrawn after it was allowed
        {-1, 1, 1, IDFAEntryState::ReceiveAward, 0, {"Close_Puzzle"}},
        {7, 0, 0, IDFAEntryState::NoOpenIDFA, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tracking) + " open " + std::to_string(c.isOpen) + " received " +
                     std::to_string(c.received));
        // Empties the user store first, then writes the two flags of this row into it.
        UserDataPrefs::ResetForTests(true);
        GlobalData::SetIDFAIsOpen(c.isOpen);
        GlobalData::SetIDFAReceiveAward(c.received);
        sdk.tracking = c.tracking;
        sdk.calls.clear();
        EXPECT_EQ(IDFAHelper::UpdateState(), c.state);
        EXPECT_EQ(IDFAHelper::State, c.state);
        EXPECT_EQ(GlobalData::IDFAIsOpen(), c.isOpenAfter);
        // UpdateState() may change the open flag but leaves the reward flag as it was stored.
        EXPECT_EQ(GlobalData::IDFAReceiveAward(), c.received);
        std::vector<std::string> steps;
        // A recorded call reads "once:IDFAreward Open_Puzzle". The first space is at index 15, so
        // the text from index 16 on is the step.
        for (const std::string& call : sdk.calls) steps.push_back(call.substr(call.find(' ') + 1));
        EXPECT_EQ(steps, c.steps);
        for (const std::string& call : sdk.calls) EXPECT_EQ(call.substr(0, call.find(' ')), "once:IDFAreward");
    }
}

// The entry needs three things together: the parameter is exactly "1", the game is not under
// review, and the state is NoOpenIDFA or NoReceiveAward.
TEST_F(IDFAHelperTest, TheEntryIsOfferedOnlyWhenSwitchedOnOutOfReviewAndNotCollected) {
    struct Case {
        const char* what;
        const char* param;  // nullptr: missing
        bool review;
        int32_t tracking, received;
        bool offered;
        IDFAEntryState state;
        const char* line;
    };
    // The parameter is compared as text without trimming, so " 1" is refused just like "0" or a
    // missing value. Each refusal for the parameter or the review keeps the state that follows
    // from tracking.
    const Case cases[] = {
        {"not allowed yet", "1", false, 0, 0, true, IDFAEntryState::NoOpenIDFA, "IDFA:iDFAState=NoOpenIDFA"},
        {"allowed, not collected", "1", false, 1, 0, true, IDFAEntryState::NoReceiveAward,
         "IDFA:iDFAState=NoReceiveAward"},
        {"collected", "1", false, 1, 1, false, IDFAEntryState::ReceiveAward, "IDFA:iDFAState=ReceiveAward"},
        {"unavailable, collected", "1", false, 2, 1, false, IDFAEntryState::NoIDFA, "IDFA:iDFAState=NoIDFA"},
        {"parameter missing", nullptr, false, 0, 0, false, IDFAEntryState::NoOpenIDFA, "IDFA:在线参数配置错误"},
        {"parameter 0", "0", false, 0, 0, false, IDFAEntryState::NoOpenIDFA, "IDFA:在线参数配置错误"},
        {"parameter 1 with space", " 1", false, 0, 0, false, IDFAEntryState::NoOpenIDFA, "IDFA:在线参数配置错误"},
        {"under review", "1", true, 0, 0, false, IDFAEntryState::NoOpenIDFA, "IDFA:审核状态，不开启入口"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Begins each row anew. The row without a parameter needs the "1" of the row before it to
        // be gone.
        StartNative(c.review);
        if (c.param) sdk.params["IDFA_Game_Puzzle"] = c.param;
        GlobalData::SetIDFAReceiveAward(c.received);
        sdk.tracking = c.tracking;
        Engine::LogCapture log;
        EXPECT_EQ(IDFAHelper::RefreshIDFAEnterState(), c.offered);
        EXPECT_EQ(IDFAHelper::State, c.state);
        EXPECT_TRUE(log.Contains(c.line));
        // Written in the refused rows too, so tracking is read whether or not the entry is
        // offered.
        EXPECT_TRUE(log.Contains("调用代理层getATTrackStateStatic: 结果为:[" + std::to_string(c.tracking) + "]"));
    }
}

TEST_F(IDFAHelperTest, TheOpenButtonAsksOrOpensTheSettingsPageOnlyWhileNotAllowed) {
    struct Case {
        int32_t tracking;
        bool received;
        std::vector<std::string> calls;
    };
    // Tracking -1 leads to the system request, 0 and 3 to the settings page. Outside NoOpenIDFA
    // the button does nothing and not even the click step is sent.
    const Case cases[] = {
        {0, false, {"once:IDFAreward Click_Puzzle", "settings"}},
        {-1, false, {"once:IDFAreward Click_Puzzle", "request"}},
        {3, false, {"once:IDFAreward Click_Puzzle", "settings"}},
        {1, false, {}},  // NoReceiveAward
        {0, true, {}},   // ReceiveAward
        {2, false, {}},  // NoIDFA
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tracking);
        UserDataPrefs::ResetForTests(true);
        GlobalData::SetIDFAReceiveAward(c.received ? 1 : 0);
        sdk.tracking = c.tracking;
        // ClickOpen() goes by the state set here. The calls are cleared afterwards because
        // tracking 1 sends an open step at this point, which is not part of the click.
        IDFAHelper::UpdateState();
        sdk.calls.clear();
        IDFAHelper::ClickOpen();
        EXPECT_EQ(sdk.calls, c.calls);
    }
}

TEST_F(IDFAHelperTest, TheEntryStepAndTheStoredReward) {
    // Comes before any state update, so the whole list of calls can be compared with this single
    // step.
    IDFAHelper::ClickIDFAEnterBtn();
    EXPECT_EQ(sdk.calls, (std::vector<std::string>{"once:IDFAreward Show_Puzzle"}));
    // Opened is stored only from NoReceiveAward.
    sdk.tracking = 0;
    // Tracking 0 gives NoOpenIDFA, from which MarkOpened() stores nothing.
    IDFAHelper::UpdateState();
    IDFAHelper::MarkOpened();
    EXPECT_EQ(GlobalData::IDFAIsOpen(), 0);
    sdk.tracking = 1;
    IDFAHelper::UpdateState();
    // UpdateState() has just stored the flag by itself for tracking 1. It is set back to 0 so that
    // the 1 checked below can only come from MarkOpened().
    GlobalData::SetIDFAIsOpen(0);
    IDFAHelper::MarkOpened();
    EXPECT_EQ(GlobalData::IDFAIsOpen(), 1);
    // The reward is written to the user-data file at once.
    IDFAHelper::ReceiveAward();
    // No update runs in between: ReceiveAward() moves the state itself.
    EXPECT_EQ(IDFAHelper::State, IDFAEntryState::ReceiveAward);
    EXPECT_NE(TestSupport::ReadFile(UserDataPrefs::FilePath()).find("GF_ReceiveAward"), std::string::npos);
    // From now on the state stays collected unless tracking is unavailable.
    for (const int32_t tracking : {0, 1, -1}) {
        sdk.tracking = tracking;
        EXPECT_EQ(IDFAHelper::UpdateState(), IDFAEntryState::ReceiveAward) << tracking;
    }
    // The one tracking value that outranks the stored reward.
    sdk.tracking = 2;
    EXPECT_EQ(IDFAHelper::UpdateState(), IDFAEntryState::NoIDFA);
}

// The fake SDK is detached but still set to 1, which would give NoReceiveAward if it were asked.
// NoOpenIDFA therefore shows that 0 was read.
TEST_F(IDFAHelperTest, OnAndroidTheTrackingStateReadsZero) {
    ZelSDKManager::Instance()->OtherPlatformSdk(nullptr);
    AppSetting::SetEPlatformType(EReleasePlatform::RPAndroid);
    sdk.tracking = 1;
    EXPECT_EQ(IDFAHelper::UpdateState(), IDFAEntryState::NoOpenIDFA);
    GlobalData::SetIDFAReceiveAward(1);
    EXPECT_EQ(IDFAHelper::UpdateState(), IDFAEntryState::ReceiveAward);
}

}  // namespace
