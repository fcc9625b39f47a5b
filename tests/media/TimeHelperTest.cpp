// Local time stamps count from the fixed reference 1970-01-01 08:00:00.
#include <gtest/gtest.h>

#include "media/time/TimeHelper.h"

namespace {

using GameFramework::TimeHelper;
using Engine::LocalDateTime;

TEST(TimeHelper, ToTimestampLongCountsFromTheFixedReference) {
    struct Case {
        LocalDateTime at;
        int64_t millis;
    };
    const Case cases[] = {
        {{1970, 1, 1, 8, 0, 0, 0}, 0},
        {{1970, 1, 1, 8, 0, 1, 900}, 1900},
        {{1970, 1, 1, 0, 0, 0, 0}, -28800000},
        {{2023, 11, 15, 6, 13, 20, 0}, 1700000000000},  // Unix time of that moment in UTC+8,
        {{2000, 3, 1, 8, 0, 0, 0}, 951868800000},  // the day after a leap day
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeHelper::ToTimestampLong(c.at), c.millis) << c.at.year << "-" << c.at.month << "-" << c.at.day;
}

}  // namespace
