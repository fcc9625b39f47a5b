/*
 * Checks a date and time value that is exact to the millisecond and spans the years 1 to 9999. Bad
 * parts given to the constructor raise one error type, while arithmetic or conversions that leave
 * the range raise another. Adding fractions of a unit goes through rounding to whole milliseconds,
 * and the distance between two values is read back in that unit. Texts come either from a culture
 * name or from a custom pattern. The tests share no state, and most run a table of cases through
 * one check.
 */
#include "platform/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace DateTimeTests {
namespace {

using Engine::DateTime;
using Engine::DateTimeArgumentError;
using Engine::DateTimeRangeError;

TEST(DateTime, PartsOutsideTheirRangesAreArgumentErrors) {
    struct Case {
        int y, mo, d, h, mi, s, ms;
    };
    // Each row breaks one part only. 1900 has no 29 February because it divides by 100 but not by
    // 400; 2000 divides by 400, so it is accepted below.
    const std::vector<Case> bad = {
        {0, 1, 1, 0, 0, 0, 0},      {10000, 1, 1, 0, 0, 0, 0}, {2026, 0, 1, 0, 0, 0, 0},  {2026, 13, 1, 0, 0, 0, 0},
        {2026, 4, 31, 0, 0, 0, 0},  {2025, 2, 29, 0, 0, 0, 0}, {1900, 2, 29, 0, 0, 0, 0}, {2026, 1, 0, 0, 0, 0, 0},
        {2026, 1, 1, 24, 0, 0, 0},  {2026, 1, 1, -1, 0, 0, 0}, {2026, 1, 1, 0, 60, 0, 0}, {2026, 1, 1, 0, 0, 60, 0},
        {2026, 1, 1, 0, 0, 0, 1000}};
    for (const Case& c : bad)
        EXPECT_THROW(DateTime(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms), DateTimeArgumentError)
            << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s << "." << c.ms;
    EXPECT_NO_THROW(DateTime(2024, 2, 29));
    EXPECT_NO_THROW(DateTime(2000, 2, 29));
    EXPECT_EQ(DateTime(1, 1, 1), DateTime::MinValue());
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999), DateTime::MaxValue());
}

TEST(DateTime, ReadsBackItsPartsAndTheWeekday) {
    const DateTime t(2026, 12, 30, 21, 5, 7, 42);
    EXPECT_EQ(t.Year(), 2026);
    EXPECT_EQ(t.Month(), 12);
    EXPECT_EQ(t.Day(), 30);
    EXPECT_EQ(t.Hour(), 21);
    EXPECT_EQ(t.Minute(), 5);
    EXPECT_EQ(t.Second(), 7);
    EXPECT_EQ(t.Millisecond(), 42);
    EXPECT_EQ(t.DayOfWeek(), 3);  // a Wednesday
    // Weekdays count from Sunday as 0, so the Thursday that began 1970 is 4 and the Monday that
    // began year 1 is 1.
    EXPECT_EQ(DateTime(1970, 1, 1).DayOfWeek(), 4);
    EXPECT_EQ(DateTime(1, 1, 1).DayOfWeek(), 1);
    EXPECT_EQ(t.Date(), DateTime(2026, 12, 30));
    // No time zone comes in: eight o'clock is exactly eight hours of milliseconds after the epoch.
    EXPECT_EQ(DateTime(1970, 1, 1, 8).UnixMillis(), 8 * 3600000);
    EXPECT_EQ(DateTime::FromUnixMillis(t.UnixMillis()), t);
}

TEST(DateTime, AddedFractionsRoundToWholeMilliseconds) {
    const DateTime t(2026, 1, 1);
    struct Case {
        DateTime got;
        int64_t millis;
    };
    // Halves round away from zero: 0.5 ms gives 1 and -0.5 ms gives -1, while 0.4999 gives 0. The
    // larger units round only after conversion, so 0.0001 minutes is 6 ms and -1.0004 seconds, or
    // -1000.4 ms, becomes -1000.
    const std::vector<Case> cases = {
        {t.AddSeconds(1.9), 1900},
        {t.AddMilliseconds(0.5), 1},
        {t.AddMilliseconds(0.4999), 0},
        {t.AddMilliseconds(-0.5), -1},
        {t.AddHours(1.5), 5400000},
        {t.AddDays(-1), -86400000},
        {t.AddMinutes(0.0001), 6},
        {t.AddSeconds(-1.0004), -1000},
    };
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].got.MillisSince(t), cases[i].millis) << "case " << i;
}

TEST(DateTime, ResultsOutsideTheRangeAreRangeErrors) {
    EXPECT_THROW(DateTime::MaxValue().AddMilliseconds(1), DateTimeRangeError);
    EXPECT_THROW(DateTime::MinValue().AddMilliseconds(-1), DateTimeRangeError);
    EXPECT_THROW(DateTime(2026, 1, 1).AddDays(1e7), DateTimeRangeError);
    // NaN compares false with both limits, so a plain test for too small or too large would let it
    // through.
    EXPECT_THROW(DateTime(2026, 1, 1).AddDays(std::numeric_limits<double>::quiet_NaN()), DateTimeRangeError);
    EXPECT_THROW(DateTime(2026, 1, 1).AddSeconds(std::numeric_limits<double>::infinity()), DateTimeRangeError);
    EXPECT_THROW(DateTime::FromUnixMillis(INT64_MAX), DateTimeRangeError);
    // With amounts at the ends of int64_t the result has to be the range error, not a date from a
    // sum that wrapped round.
    EXPECT_THROW(DateTime::MaxValue().AddMillis(INT64_MAX), DateTimeRangeError);
    EXPECT_THROW(DateTime::MinValue().AddMillis(INT64_MIN), DateTimeRangeError);
    // -0.4 ms rounds to 0, so the value stays on the limit.
    EXPECT_EQ(DateTime::MaxValue().AddMilliseconds(-0.4), DateTime::MaxValue());
}

TEST(DateTime, CultureTextsAndCustomPatterns) {
    const DateTime epoch(1970, 1, 1);
    const DateTime morning(1970, 1, 1, 8, 0, 0);
    const DateTime evening(2026, 12, 30, 21, 5, 7, 42);
    struct Case {
        std::string got, want;
    };
    // The en-US clock has twelve hours: hour 0 shows as 12 AM, hour 12 as 12 PM and 21 as 9 PM.
    // The fr-FR text puts the day first and uses 24 hours, but keeps English names. In patterns
    // the number of letters sets the width: year 7 is "7", "007" or "0007". Fractions are cut, not
    // rounded, so 42 ms under ff is "04". Quotes and the backslash keep letters as plain text.
    const std::vector<Case> cases = {
        {epoch.ToLongDateString("en-US"), "Thursday, January 1, 1970"},
        {epoch.ToLongDateString(""), "Thursday, 01 January 1970"},
        {morning.ToFullDateTimeString("en-US"), "Thursday, January 1, 1970 8:00:00 AM"},
        {morning.ToFullDateTimeString(""), "Thursday, 01 January 1970 08:00:00"},
        {evening.ToFullDateTimeString("en-US"), "Wednesday, December 30, 2026 9:05:07 PM"},
        {evening.ToFullDateTimeString("fr-FR"), "Wednesday, 30 December 2026 21:05:07"},
        {DateTime(2026, 1, 1, 0, 30).ToFullDateTimeString("en-US"), "Thursday, January 1, 2026 12:30:00 AM"},
        {DateTime(2026, 1, 1, 12, 30).ToFullDateTimeString("en-US"), "Thursday, January 1, 2026 12:30:00 PM"},
        {evening.Format("yyyy-MM-dd HH:mm"), "2026-12-30 21:05"},
        {evening.Format("ddd d MMM yy, h:m:s.fff t"), "Wed 30 Dec 26, 9:5:7.042 P"},
        {evening.Format("'at' HH\\h \"o'clock\" ff"), "at 21h o'clock 04"},
        {DateTime(7, 3, 4).Format("yyyy/y/yyy"), "0007/7/007"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

}  // namespace
}  // namespace DateTimeTests
