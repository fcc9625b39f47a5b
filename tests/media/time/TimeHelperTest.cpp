// Time stamps count from the fixed reference 1970-01-01 08:00:00; the display texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings/AppSetting.h"
#include "media/time/TimeHelper.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "tests/support/FrameworkTest.h"

namespace TimeHelperTests {
namespace {

using Engine::DateTime;
using Engine::LocalDateTime;
using GameFramework::AppSetting;
using GameFramework::TimeHelper;

// The reference stands at 08:00, so midnight of that day lies eight hours before it and counts as
// -28800. Fractions are cut toward zero on both sides: 1.9 s gives 1 and -1.9 s gives -1, not -2,
// while the millisecond form keeps 1900 and -1900.
TEST(TimeHelper, TimestampsCountFromTheFixedReference) {
    struct Case {
        DateTime at;
        int seconds;
        int64_t millis;
    };
    const DateTime ref = TimeHelper::FixedStartTime;
    const std::vector<Case> cases = {
        {ref, 0, 0},
        {ref.AddSeconds(1.9), 1, 1900},
        {ref.AddSeconds(-1.9), -1, -1900},
        {DateTime(1970, 1, 1), -28800, -28800000},
        {DateTime(2023, 11, 15, 6, 13, 20), 1700000000, 1700000000000},  // Unix time of that moment in UTC+8
        {DateTime(2000, 3, 1, 8, 0, 0), 951868800, 951868800000},       // the day after a leap day
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeHelper::ToTimestamp(c.at), c.seconds) << c.at.Format("yyyy-MM-dd HH:mm:ss.fff");
        EXPECT_EQ(TimeHelper::ToTimestampLong(c.at), c.millis) << c.at.Format("yyyy-MM-dd HH:mm:ss.fff");
        // The way back must land on the exact start value, so the moments in the table are whole
        // milliseconds. The int64_t argument selects the overload that reads milliseconds.
        EXPECT_EQ(TimeHelper::ToDateTime(c.millis), c.at);
    }
    EXPECT_EQ(TimeHelper::ToTimestampLong(LocalDateTime{1970, 1, 1, 8, 0, 1, 900, 4}), 1900);
    // An int argument is read as seconds: 1700000000 names the same moment as the int64_t
    // 1700000000000 above. Changing the argument's type therefore changes its unit.
    EXPECT_EQ(TimeHelper::ToDateTime(1700000000), DateTime(2023, 11, 15, 6, 13, 20));
    EXPECT_EQ(TimeHelper::ToDateTime(-28800), DateTime(1970, 1, 1));
}

TEST(TimeHelper, ConversionsOutsideTheirRangesFail) {
    // 2038-01-19 11:14:08 is the first second past the int range.
    EXPECT_EQ(TimeHelper::ToTimestamp(DateTime(2038, 1, 19, 11, 14, 7)), 2147483647);
    // The count would be 2147483648, which an int cannot hold; the call throws rather than return
    // a wrapped negative number.
    EXPECT_THROW(TimeHelper::ToTimestamp(DateTime(2038, 1, 19, 11, 14, 8)), Engine::DateTimeRangeError);
    EXPECT_THROW(TimeHelper::ToTimestamp(DateTime(1, 1, 1)), Engine::DateTimeRangeError);
    // 4e14 ms is roughly 12,700 years after the reference and -7e13 ms roughly 2,200 years before
    // it, so the second would fall before year 1.
    EXPECT_THROW(TimeHelper::ToDateTime(int64_t{400000000000000}), Engine::DateTimeRangeError);
    EXPECT_THROW(TimeHelper::ToDateTime(int64_t{-70000000000000}), Engine::DateTimeRangeError);
}

TEST(TimeHelper, DurationTexts) {
    struct Case {
        std::string got, want;
    };
    // Hours are not padded and run on past 24. The unit-letter form drops its seconds once there
    // is a full day: 12 days and 5 s shows no trace of the 5. Minutes appear in the millisecond
    // form from 60000 on. The list form needs two entries, ignores a third and gives an empty text
    // for fewer.
    const std::vector<Case> cases = {
        {TimeHelper::ToHHMMSS(3725), "1:02:05"},
        {TimeHelper::ToHHMMSS(25 * 3600), "25:00:00"},
        {TimeHelper::ToHHMMSS(0), "0:00:00"},
        {TimeHelper::ToDDHHMMSS(90061), "1d01h01m"},
        {TimeHelper::ToDDHHMMSS(3661), "01h01m01s"},
        {TimeHelper::ToDDHHMMSS(59), "00h00m59s"},
        {TimeHelper::ToDDHHMMSS(86399), "23h59m59s"},
        {TimeHelper::ToDDHHMMSS(86400), "1d00h00m"},
        {TimeHelper::ToDDHHMMSS(12 * 86400 + 5), "12d00h00m"},
        {TimeHelper::MSecondToString(5007), "5.007"},
        {TimeHelper::MSecondToString(59999), "59.999"},
        {TimeHelper::MSecondToString(60000), "1:00.000"},
        {TimeHelper::MSecondToString(65007), "1:05.007"},
        {TimeHelper::MSecondToString(0), "0.000"},
        {TimeHelper::ToMMSS(std::vector<int>{3, 7}), "03:07"},
        {TimeHelper::ToMMSS(std::vector<int>{12, 34, 56}), "12:34"},
        {TimeHelper::ToMMSS(std::vector<int>{3}), ""},
        {TimeHelper::ToMMSS({}), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(TimeHelper, TheSplitArrayIsSharedByEveryCall) {
    std::array<int, 4>& first = TimeHelper::ToDDHHMMSSByArray(90061);
    EXPECT_EQ(first, (std::array<int, 4>{1, 1, 1, 1}));
    // This call overwrites what the first reference shows: 3599 s is 59 min 59 s, so the day and
    // hour read through it turn to 0. A caller that needs the parts later has to copy the array.
    std::array<int, 4>& second = TimeHelper::ToDDHHMMSSByArray(3599);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first, (std::array<int, 4>{0, 0, 59, 59}));
    EXPECT_EQ(TimeHelper::ToMMSS(TimeHelper::ToDDHHMMSSByArray(0)), "00:00");
}

class TimeHelperClockTest : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // The notification texts are built from the current local time, so it is pinned, five
        // hours after which the next day is reached.
        Engine::Clock::SetLocalNow(LocalDateTime{2026, 12, 30, 21, 5, 7, 0, 3});
    }
};

TEST_F(TimeHelperClockTest, DateTextsFollowTheCurrentCulture) {
    struct Case {
        bool miniGamePlayer;
        std::string date, full;
    };
    const std::vector<Case> cases = {
        {false, "Thursday, January 1, 1970", "Thursday, January 1, 1970 8:00:00 AM"},
        {true, "Thursday, 01 January 1970", "Thursday, 01 January 1970 08:00:00"},
    };
    for (const Case& c : cases) {
        AppSetting::SetIsMiniGamePlayer(c.miniGamePlayer);
        AppSetting::SetCultureBasedOnSetting();
        EXPECT_EQ(TimeHelper::ToDateTimeString(0), c.date);
        EXPECT_EQ(TimeHelper::ToDateTimeString(int64_t{0}), c.date);
        EXPECT_EQ(TimeHelper::ToLongTimeString(0), c.full);
        EXPECT_EQ(TimeHelper::ToLongTimeString(int64_t{999}), c.full);
    }
    AppSetting::SetIsMiniGamePlayer(false);
    AppSetting::SetCultureBasedOnSetting();
    // 13 h and 61 s after 08:00 is 21:01:01, which checks both the carry into minutes and the PM
    // half.
    EXPECT_EQ(TimeHelper::ToLongTimeString(int64_t{13} * 3600000 + 61000), "Thursday, January 1, 1970 9:01:01 PM");
}

TEST_F(TimeHelperClockTest, NotificationTexts) {
    struct Case {
        std::string got, want;
    };
    // Negative parts count as zero: with -1 days and -1 minutes the date stays and just 2 h 30 s
    // are added. The pinned 7 s matter, since 53 s more reach 21:06. The fixed form sets a time of
    // day instead, even one already past.
    const std::vector<Case> cases = {
        {TimeHelper::ToSDKNotificationData(0, 0, 0, 0), "2026-12-30 21:05"},
        {TimeHelper::ToSDKNotificationData(-1, 2, -1, 30), "2026-12-30 23:05"},
        {TimeHelper::ToSDKNotificationData(1.5f, -1, -1, -1), "2027-01-01 09:05"},  // a day and a half on
        {TimeHelper::ToSDKNotificationData(0, 0, 55, 0), "2026-12-30 22:00"},
        {TimeHelper::ToSDKNotificationData(0, 0, 0, 53), "2026-12-30 21:06"},
        {TimeHelper::ToSDKNotificationFixedData(1, 9, 0, 0), "2026-12-31 09:00"},
        {TimeHelper::ToSDKNotificationFixedData(2, 9, 0, 0), "2027-01-01 09:00"},
        {TimeHelper::ToSDKNotificationFixedData(-1, 9, 0, 0), "2026-12-30 09:00"},
        {TimeHelper::ToSDKNotificationFixedData(0, 23, 59, 59), "2026-12-30 23:59"},
        {TimeHelper::ToSDKNotificationformat(DateTime(2027, 2, 3, 4, 5, 6)), "2027-02-03 04:05"},
    };
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
    // Parts of a time of day out of range are refused, not carried over into the next hour or day.
    EXPECT_THROW(TimeHelper::ToSDKNotificationFixedData(1, 24, 0, 0), Engine::DateTimeArgumentError);
    EXPECT_THROW(TimeHelper::ToSDKNotificationFixedData(1, 9, 60, 0), Engine::DateTimeArgumentError);
    EXPECT_THROW(TimeHelper::ToSDKNotificationFixedData(1, 9, 0, -1), Engine::DateTimeArgumentError);
    EXPECT_THROW(TimeHelper::ToSDKNotificationData(4e6f, 0, 0, 0), Engine::DateTimeRangeError);
}

TEST_F(TimeHelperClockTest, DelayWaitsOnTheScaledClock) {
    struct Case {
        float timeScale;
        int framesBefore;  // frames of 0.1 s that pass without the action
    };
    const std::vector<Case> cases = {{1.0f, 9}, {0.5f, 19}};
    for (const Case& c : cases) {
        Engine::Time::setTimeScale(c.timeScale);
        Engine::EngineLoop::Step(0.1f);
        int calls = 0;
        TimeHelper::Delay(1.0f, [&calls] { ++calls; });
        EXPECT_EQ(calls, 0) << "Delay returns before the action runs";
        for (int i = 0; i < c.framesBefore; ++i) Engine::EngineLoop::Step(0.1f);
        EXPECT_EQ(calls, 0) << "scale " << c.timeScale;
        // The first of these frames should complete the scaled second, but sums of 0.1f are
        // inexact, so one more is allowed before the check.
        Engine::EngineLoop::Step(0.1f);
        Engine::EngineLoop::Step(0.1f);
        EXPECT_EQ(calls, 1) << "scale " << c.timeScale;
        // Another 1.5 scaled seconds at the slower scale, enough for a repeating action to show
        // itself.
        for (int i = 0; i < 30; ++i) Engine::EngineLoop::Step(0.1f);
        EXPECT_EQ(calls, 1);
    }
    // The scale is global state and would slow whatever runs next.
    Engine::Time::setTimeScale(1);
}

}  // namespace
}  // namespace TimeHelperTests
