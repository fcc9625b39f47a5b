#pragma once
// Conversions between local date-times, timestamps and display texts, and one
// delayed call. Every timestamp counts from one fixed reference, 1970-01-01
// 08:00:00 taken as a wall-clock value without a time zone: a timestamp of the
// device's local date-time equals Unix time on a device whose local time is UTC+8.
// Nothing here reads the time module's start time or its server offset.
//
// Conversions whose result leaves the date-time range, or an int reading that does
// not fit an int, throw Engine::DateTimeRangeError; a time of day outside its range
// throws Engine::DateTimeArgumentError.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/DateTime.h"

namespace GameFramework {

class TimeHelper {
public:
    // The fixed reference date-time.
    static constexpr Engine::DateTime FixedStartTime{1970, 1, 1, 8, 0, 0};

    // Whole seconds (truncated toward zero) from the reference to the date-time.
    static int ToTimestamp(const Engine::DateTime& dateTime);
    // Whole milliseconds from the reference to the date-time (negative before it).
    static int64_t ToTimestampLong(const Engine::DateTime& dateTime);
    static int64_t ToTimestampLong(const Engine::LocalDateTime& dateTime) {
        return ToTimestampLong(Engine::DateTime(dateTime));
    }
    // The reference plus seconds, or plus milliseconds.
    static Engine::DateTime ToDateTime(int seconds);
    static Engine::DateTime ToDateTime(int64_t milliseconds);
    // The date in the current culture's long date pattern.
    static std::string ToDateTimeString(int seconds);
    static std::string ToDateTimeString(int64_t milliseconds);
    // The date and time in the current culture's full date and long time pattern.
    static std::string ToLongTimeString(int seconds);
    static std::string ToLongTimeString(int64_t milliseconds);

    // "H:MM:SS", the hours unpadded and not limited to a day: 3725 -> "1:02:05".
    static std::string ToHHMMSS(int seconds);
    // The first three of [days "d" from one day on] "HHh" "MMm" "SSs":
    // 90061 -> "1d01h01m", 3661 -> "01h01m01s".
    static std::string ToDDHHMMSS(int seconds);
    // Days, hours, minutes, seconds in one array shared by every call: a later call
    // overwrites what an earlier caller holds.
    static std::array<int, 4>& ToDDHHMMSSByArray(int seconds);
    // "S.mmm" below a minute, "M:SS.mmm" from one minute on: 5007 -> "5.007".
    static std::string MSecondToString(int milliseconds);
    // The first two values, two digits each, joined by ":"; empty with fewer than two.
    static std::string ToMMSS(std::span<const int> values);

    // "yyyy-MM-dd HH:mm" of now plus the offsets (negative ones are skipped).
    static std::string ToSDKNotificationData(float days, float hours, float minutes, float seconds);
    static std::string ToSDKNotificationformat(const Engine::DateTime& dateTime);
    // "yyyy-MM-dd HH:mm" of the given time of day, `days` days from today (today
    // when negative).
    static std::string ToSDKNotificationFixedData(int days, int hour, int minute, int second);

    // Runs the action on the main thread after the given seconds of scaled time, from
    // a routine on the per-frame dispatcher; returns at once. The action's errors
    // are not caught.
    static void Delay(float seconds, std::function<void()> action);
};

}  // namespace GameFramework
