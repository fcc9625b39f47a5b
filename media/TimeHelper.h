#pragma once
// Conversions between local date-times and timestamps. Every timestamp counts from
// one fixed reference, 1970-01-01 08:00:00 taken as a wall-clock value without a
// time zone: a timestamp of the device's local date-time equals Unix time on a
// device whose local time is UTC+8.
#include <cstdint>

#include "platform/Time.h"

namespace GameFramework {

class TimeHelper {
public:
    // The fixed reference date-time.
    static constexpr Engine::LocalDateTime FixedStartTime{1970, 1, 1, 8, 0, 0, 0, 4};
    // Whole milliseconds from the reference to the date-time (negative before it).
    static int64_t ToTimestampLong(const Engine::LocalDateTime& dateTime);
};

}  // namespace GameFramework
