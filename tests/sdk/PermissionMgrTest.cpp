// Permission requests: thresholds from the online parameters and the user store,
// the trigger choosing the eligible request of highest priority, the active request
// and the clearing at shutdown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/registry/GameFrameEntry.h"
#include "data/userdata/GlobalData.h"
#include "data/userdata/UserDataPrefs.h"
#include "platform/Log.h"
#include "sdk/PermissionMgr.h"
#include "sdk/SDKExtension.h"
#include "tests/sdk/FacadeFixture.h"

namespace {

using namespace GameFramework;
using Engine::AndroidLibrary;

// The smallest concrete request: it never asks, and serves to reach the parsing and the default
// thresholds of the base, count 2 and 60 seconds.
struct Probe : PermissionRequestBase {
    bool IsCanRequestPermission(int, float) override { return false; }
    void RequestPermission() override {}
};

class PermissionMgrTest : public SdkTest::FacadeTest {
protected:
    // Empties the user store but does not start the SDK layer, because some tests have to store
    // values or load parameters before the start.
    void SetUp() override {
        FacadeTest::SetUp();
        UserDataPrefs::ResetForTests(true);
    }
    // Starts with the online parameters and the store-review switch.
    static void StartWith(const std::string& onlineParameters, bool underReview = false) {
        // Takes the bare members of the JSON object, without braces. An empty text gives an object
        // with no parameters. Profile and review answer are set before Start() so that the first
        // frame already sees them.
        AndroidLibrary::LoadProfile("{\"onlineParameters\":{" + onlineParameters + "}}");
        AndroidLibrary::Answer("getDesignModeStatic", int32_t{underReview ? 1 : 0});
        Start();
    }
    // The definitions are reached by position, each entry holding its request as the second
    // element. A position past the end throws.
    static const PermissionRequestBase& Request(size_t i) { return *PermissionMgr::dicRequestPermission().at(i).second; }
    // The only defined request is armed (or not) with these thresholds.
    static void ExpectOnlyRequest(const char* name, bool armed, int count, float seconds) {
        // Guards the access to position 0 below; a failure leaves only this helper and the test
        // goes on.
        ASSERT_EQ(PermissionMgr::dicRequestPermission().size(), 1u) << name;
        EXPECT_EQ(Request(0).isNeedRequestPermission, armed) << name;
        EXPECT_EQ(Request(0).needOpenUICount, count) << name;
        EXPECT_EQ(Request(0).needGameTimes, seconds) << name;
    }
};

TEST_F(PermissionMgrTest, ParsingParams) {
    struct Case {
        const char* text;
        bool ok;
        int count;
        float seconds;
        const char* line;
    };
    // The text needs exactly two pieces split by an underscore, a whole count and then seconds.
    // Blanks around a piece and negative seconds are accepted, "nan" is not, and 99999999999 does
    // not fit the count. The count is stored before the seconds are parsed, so "5_abc" fails and
    // still leaves 5 with the default 60.
    const std::vector<Case> cases = {
        {"3_120", true, 3, 120, nullptr},
        {"2_30.5", true, 2, 30.5f, nullptr},
        {" 4 _ -1 ", true, 4, -1, nullptr},
        {"1_2_3", false, 2, 60, "解析[1_2_3]参数失败，参数格式错误="},
        {"12", false, 2, 60, "解析[12]参数失败，参数格式错误="},
        {"", false, 2, 60, "解析[]参数失败，参数格式错误="},
        {"abc_1", false, 2, 60, "解析参数失败，解析[abc_1]时发生了异常"},
        {"5_abc", false, 5, 60, "解析参数失败，解析[5_abc]时发生了异常"},  // the first piece stays
        {"_", false, 2, 60, "解析参数失败，解析[_]时发生了异常"},
        {"5_nan", false, 5, 60, "解析参数失败，解析[5_nan]时发生了异常"},
        {"99999999999_1", false, 2, 60, "解析参数失败，解析[99999999999_1]时发生了异常"},
    };
    for (const Case& c : cases) {
        // A new request for each row, so that a failed parse is measured against the defaults 2
        // and 60.
        Probe p;
        Engine::LogCapture log;
        EXPECT_EQ(p.ParsingParams(c.text), c.ok) << c.text;
        EXPECT_EQ(p.needOpenUICount, c.count) << c.text;
        EXPECT_EQ(p.needGameTimes, c.seconds) << c.text;
        if (c.line) {
            EXPECT_EQ(log.Count(c.line), 1u) << c.text;
        }
    }
    Probe p;
    p.needGameTimes = 30.5f;
    // The reverse of the parsing: count, underscore, seconds, with no decimals for a whole number
    // such as 60.
    EXPECT_EQ(p.ThresholdsText(), "2_30.5");
    p.needGameTimes = 60;
    EXPECT_EQ(p.ThresholdsText(), "2_60");
}

TEST_F(PermissionMgrTest, TrackingRequest) {
    struct Case {
        const char* name;
        std::string params;
        bool underReview;
        bool armed;
        int count;
        float seconds;
        std::string stored;
    };
    // Under review the request is armed with the defaults, and the online value 3_120 is neither
    // used nor stored. Outside review only a readable value arms it, and that value is written to
    // the user store.
    const std::vector<Case> cases = {
        {"under review", R"("IDFA_touchtime":"3_120")", true, true, 2, 60, ""},
        {"thresholds", R"("IDFA_touchtime":"3_120")", false, true, 3, 120, "3_120"},
        {"missing", "", false, false, 2, 60, ""},
        {"malformed", R"("IDFA_touchtime":"x")", false, false, 2, 60, ""},
    };
    for (const Case& c : cases) {
        Reset();
        UserDataPrefs::ResetForTests(true);
        StartWith(c.params, c.underReview);
        PermissionMgr::DefineRequestPermission(PermissionType::IDFA);
        ExpectOnlyRequest(c.name, c.armed, c.count, c.seconds);
        EXPECT_EQ(GlobalData::IDFATouchtime(), c.stored) << c.name;
        // Without this the next round would define the same permission twice, which is refused and
        // keeps the old request.
        PermissionMgr::ClearRequestPermission();
    }
}

TEST_F(PermissionMgrTest, TrackingAsksOnlyUnderReviewOnAndroid) {
    for (const bool review : {false, true}) {
        Reset();
        // The value 2_60 equals the defaults that apply under review, so the same three triggers
        // fit both rounds.
        StartWith(R"("IDFA_touchtime":"2_60")", review);
        PermissionMgr::DefineRequestPermission(PermissionType::IDFA);
        // Both thresholds have to be met, and meeting them exactly is enough: 2 entries with 60
        // seconds qualify, while 1 entry or 59 seconds do not.
        PermissionMgr::TriggerRequestPermission(1, 100);  // too few home entries
        PermissionMgr::TriggerRequestPermission(2, 59);   // too little play
        Engine::LogCapture log;
        PermissionMgr::TriggerRequestPermission(2, 60);
        EXPECT_EQ(log.Count("IDFA:申请IDFA权限"), review ? 1u : 0u) << review;
        // The request is armed in both rounds and the difference lies in the tracking status: -1
        // under review, which leads to asking, and 0 outside it, which does not.
        EXPECT_EQ(log.Count(review ? "IDFA:当前IDFA的状态-1" : "IDFA:当前IDFA的状态0"), 1u);
        EXPECT_EQ(log.Count("IDFA:needOpenUICount=2 OpenUICount=2 needGameTimes=60 GameTimes=60 "), 1u);
        PermissionMgr::ClearRequestPermission();
    }
}

TEST_F(PermissionMgrTest, PushRequest) {
    struct Case {
        const char* name;
        std::string params;
        std::string storedBefore;
        int noticeCount;
        int count;
        float seconds;
        bool armed;
        std::string storedAfter;
    };
    // The online value comes first and is stored when readable. An unreadable one falls back to
    // the stored value, and if that is unreadable too the thresholds become 1 and 0 and the stored
    // text is emptied. A count of earlier requests disarms the request and leaves the base
    // defaults 2 and 60 untouched.
    const std::vector<Case> cases = {
        {"missing", "", "", 0, 1, 0, true, ""},
        {"thresholds", R"("Notice_touchtime":"3_45")", "", 0, 3, 45, true, "3_45"},
        {"bad, stored good", R"("Notice_touchtime":"abc")", "2_30", 0, 2, 30, true, "2_30"},
        {"bad, stored bad", R"("Notice_touchtime":"abc")", "abc", 0, 1, 0, true, ""},
        {"asked before", "", "", 1, 2, 60, false, ""},
    };
    for (const Case& c : cases) {
        Reset();
        UserDataPrefs::ResetForTests(true);
        // Stored after the user store is emptied and before the request is defined, which is when
        // the thresholds are worked out.
        GlobalData::SetNoticeTouchtime(c.storedBefore);
        GlobalData::SetNoticeCount(c.noticeCount);
        StartWith(c.params);
        PermissionMgr::DefineRequestPermission(PermissionType::Push);
        ExpectOnlyRequest(c.name, c.armed, c.count, c.seconds);
        EXPECT_EQ(GlobalData::NoticeTouchtime(), c.storedAfter) << c.name;
        PermissionMgr::ClearRequestPermission();
    }
}

TEST_F(PermissionMgrTest, PushAsksAtTheFirstTriggerAndNotInLaterRuns) {
    StartWith("");
    PermissionMgr::DefineRequestPermission(PermissionType::Push);
    // With no parameter the thresholds are 1 and 0, so the first home entry with no play time
    // already qualifies.
    PermissionMgr::TriggerRequestPermission(1, 0);
    EXPECT_EQ(GlobalData::NoticeCount(), 1);
    // Android shows nothing: the notice rows reach only a mini-game platform.
    EXPECT_TRUE(AndroidLibrary::CallsOf("showAllowedUserNotificationStatic").empty());
    PermissionMgr::ClearRequestPermission();
    // Stands in for a later run: the definitions are gone but the stored count of 1 remains, and
    // it keeps the new request unarmed.
    PermissionMgr::DefineRequestPermission(PermissionType::Push);
    EXPECT_FALSE(Request(0).isNeedRequestPermission);
}

TEST_F(PermissionMgrTest, TheHigherPriorityAsksAlone) {
    StartWith("");
    // The order of the steps matters: push is defined while the review answer is still 0, and the
    // answer is switched to 1 before the tracking request is defined. That leaves both armed at
    // the same time.
    PermissionMgr::DefineRequestPermission(PermissionType::Push);  // armed outside review
    AndroidLibrary::Answer("getDesignModeStatic", int32_t{1});
    // This function is closed under review, so false confirms that the new answer has taken effect
    // before the next definition.
    ASSERT_FALSE(SDKExtension::IsOpen(SDKOpenFunction::DesignMode, true));
    PermissionMgr::DefineRequestPermission(PermissionType::IDFA);  // armed under review
    Engine::LogCapture log;
    // Passes both sets of thresholds, 1 and 0 for push and 2 and 60 for tracking. Only the
    // tracking request asks, and the push count stays 0.
    PermissionMgr::TriggerRequestPermission(5, 100);
    EXPECT_EQ(log.Count("IDFA:申请IDFA权限"), 1u);
    EXPECT_EQ(GlobalData::NoticeCount(), 0);
}

TEST_F(PermissionMgrTest, DefinitionsTriggersActiveRequestsAndShutdown) {
    StartWith("");
    {
        Engine::LogCapture log;
        // The trigger itself is logged, but with nothing defined the search through the requests
        // is not entered.
        PermissionMgr::TriggerRequestPermission(1, 2);  // before any definition
        EXPECT_EQ(log.Count("IDFA:触发申请权限OpenHomeUITimes=[1] GameTimes=[2]"), 1u);
        EXPECT_EQ(log.Count("IDFA:寻找定义的权限"), 0u);
        PermissionMgr::ActivelyRequestPermission(PermissionType::Push);
        EXPECT_EQ(log.Count("没有定义[Push]权限"), 1u);
    }
    PermissionMgr::DefineRequestPermission(PermissionType::Push);
    {
        Engine::LogCapture log;
        // The second definition is logged as an error and dropped; the list keeps a single entry.
        PermissionMgr::DefineRequestPermission(PermissionType::Push);
        EXPECT_EQ(log.Count("权限申请错误---重复的权限申请=[Push]"), 1u);
        EXPECT_EQ(PermissionMgr::dicRequestPermission().size(), 1u);
    }
    {
        Engine::LogCapture log;
        // An active request needs no trigger. The stored count decides what happens: at 0 the
        // system request is made and the count becomes 1.
        PermissionMgr::ActivelyRequestPermission(PermissionType::Push);  // not asked yet: asks
        EXPECT_EQ(log.Count("系统申请还没有弹出，调用系统申请"), 1u);
        EXPECT_EQ(GlobalData::NoticeCount(), 1);
        PermissionMgr::ActivelyRequestPermission(PermissionType::Push);  // asked before: the settings page
        EXPECT_EQ(AndroidLibrary::CallsOf("jumpToAppSetting").size(), 1u);
    }
    {
        AndroidLibrary::Answer("getDesignModeStatic", int32_t{1});
        // Called for its effect, with the result unused: it makes the new review answer count
        // before the next request.
        SDKExtension::IsOpen(SDKOpenFunction::DesignMode, true);
        Engine::LogCapture log;
        PermissionMgr::ActivelyRequestPermission(PermissionType::Push);
        EXPECT_EQ(log.Count("审核开，不进行推送权限申请！！！！"), 1u);
        // Still the one call from before: under review the active request stops ahead of the
        // settings page too.
        EXPECT_EQ(AndroidLibrary::CallsOf("jumpToAppSetting").size(), 1u);
    }
    EXPECT_TRUE(PermissionMgr::isDefinedPermission());
    EXPECT_FALSE(PermissionMgr::UserNotificationPermission());
    EXPECT_FALSE(PermissionMgr::IDFAPermission());
    // Shutting down the framework drops the definitions without a call to
    // ClearRequestPermission().
    GameFrameEntry::Shutdown();
    EXPECT_FALSE(PermissionMgr::isDefinedPermission());
    EXPECT_TRUE(PermissionMgr::dicRequestPermission().empty());
    Engine::LogCapture log;
    // Afterwards a trigger behaves as it did before any definition and looks for no request.
    PermissionMgr::TriggerRequestPermission(3, 4);
    EXPECT_EQ(log.Count("IDFA:寻找定义的权限"), 0u);
}

}  // namespace
