/*
 * Converts between date-times, counts from FixedStartTime and display texts, and runs one delayed
 * action. Counts become a date-time by addition to the reference and return by subtraction, with
 * milliseconds in 64 bits as the common unit. The duration texts are plain integer arithmetic on
 * the argument, while the notification texts start from the current local time. Apart from one
 * shared result array, the helpers keep no state between calls.
 */
#include "media/time/TimeHelper.h"

#include <limits>

#include "core/events/UpdateManager.h"
#include "core/settings/AppSetting.h"
#include "platform/Routine.h"

namespace GameFramework {

namespace {

// Pads but never cuts: with width 2, 7 gives "07" and 123 stays "123".
void AppendPadded(std::string& out, int value, size_t width) {
    const std::string digits = std::to_string(value);
    if (digits.size() < width) out.append(width - digits.size(), '0');
    out += digits;
}

// A plain cast would wrap silently. For timestamps the last value that fits is 2147483647 seconds,
// which is 2038-01-19 11:14:07 counted from the reference.
int ToIntOrThrow(int64_t value) {
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw Engine::DateTimeRangeError("Value was either too large or too small for an Int32.");
    return static_cast<int>(value);
}

// Both parameters are taken by value, so they live in the coroutine's own frame; Delay has long
// returned when the action runs.
Engine::Routine DelayRoutine(float seconds, std::function<void()> action) {
    co_await Engine::WaitForSeconds{seconds};
    if (action) action();
}

}  // namespace

int TimeHelper::ToTimestamp(const Engine::DateTime& dateTime) {
    return ToIntOrThrow(dateTime.MillisSince(FixedStartTime) / 1000);
}

int64_t TimeHelper::ToTimestampLong(const Engine::DateTime& dateTime) { return dateTime.MillisSince(FixedStartTime); }

// Widening comes before the multiplication, since an int product would overflow from 2147484
// seconds on, about 25 days.
Engine::DateTime TimeHelper::ToDateTime(int seconds) { return FixedStartTime.AddMillis(int64_t{seconds} * 1000); }

Engine::DateTime TimeHelper::ToDateTime(int64_t milliseconds) { return FixedStartTime.AddMillis(milliseconds); }

std::string TimeHelper::ToDateTimeString(int seconds) {
    return ToDateTime(seconds).ToLongDateString(AppSetting::CultureName());
}

std::string TimeHelper::ToDateTimeString(int64_t milliseconds) {
    return ToDateTime(milliseconds).ToLongDateString(AppSetting::CultureName());
}

std::string TimeHelper::ToLongTimeString(int seconds) {
    return ToDateTime(seconds).ToFullDateTimeString(AppSetting::CultureName());
}

std::string TimeHelper::ToLongTimeString(int64_t milliseconds) {
    return ToDateTime(milliseconds).ToFullDateTimeString(AppSetting::CultureName());
}

std::string TimeHelper::ToHHMMSS(int seconds) {
    // Hours are not wrapped at a day, so 90000 seconds give "25:00:00".
    std::string out = std::to_string(seconds / 3600);
    out += ':';
    AppendPadded(out, seconds % 3600 / 60, 2);
    out += ':';
    AppendPadded(out, seconds % 60, 2);
    return out;
}

std::string TimeHelper::ToDDHHMMSS(int seconds) {
    const int days = seconds / 86400;
    const int hours = seconds % 86400 / 3600;
    const int minutes = seconds % 86400 % 3600 / 60;
    const int secs = seconds % 60;
    std::string out;
    int parts = 0;
    if (seconds >= 86400) {
        out += std::to_string(days);
        out += 'd';
        ++parts;
    }
    const std::pair<int, char> rest[] = {{hours, 'h'}, {minutes, 'm'}, {secs, 's'}};
    for (const auto& [value, letter] : rest) {
        // A day part uses one of the three places, so the seconds drop out from one day on. Below
        // a day all three units appear, zeros included: 59 gives "00h00m59s".
        if (parts == 3) break;
        AppendPadded(out, value, 2);
        out += letter;
        ++parts;
    }
    return out;
}

std::array<int, 4>& TimeHelper::ToDDHHMMSSByArray(int seconds) {
    static std::array<int, 4> shared{};
    // 93784 seconds, for example, fill the array with 1, 2, 3 and 4.
    shared = {seconds / 86400, seconds % 86400 / 3600, seconds % 86400 % 3600 / 60, seconds % 60};
    return shared;
}

std::string TimeHelper::MSecondToString(int milliseconds) {
    const int minutes = milliseconds / 60000;
    const int seconds = milliseconds % 60000 / 1000;
    const int millis = milliseconds % 1000;
    std::string out;
    // Seconds are padded only after a minutes part: 65007 gives "1:05.007".
    if (milliseconds < 60000) {
        out = std::to_string(seconds);
    } else {
        out = std::to_string(minutes);
        out += ':';
        AppendPadded(out, seconds, 2);
    }
    out += '.';
    AppendPadded(out, millis, 3);
    return out;
}

std::string TimeHelper::ToMMSS(std::span<const int> values) {
    if (values.size() < 2) return {};
    std::string out;
    AppendPadded(out, values[0], 2);
    out += ':';
    AppendPadded(out, values[1], 2);
    return out;
}

std::string TimeHelper::ToSDKNotificationData(float days, float hours, float minutes, float seconds) {
    Engine::DateTime t = Engine::DateTime::Now();
    if (days >= 0) t = t.AddDays(days);
    if (hours >= 0) t = t.AddHours(hours);
    if (minutes >= 0) t = t.AddMinutes(minutes);
    // The text has no seconds, but they can still carry into the minute: 10:00:50 plus 15 seconds
    // reads 10:01.
    if (seconds >= 0) t = t.AddSeconds(seconds);
    return ToSDKNotificationformat(t);
}

std::string TimeHelper::ToSDKNotificationformat(const Engine::DateTime& dateTime) {
    return dateTime.Format("yyyy-MM-dd HH:mm");
}

std::string TimeHelper::ToSDKNotificationFixedData(int days, int hour, int minute, int second) {
    Engine::DateTime t = Engine::DateTime::Now();
    // Days are added before the date is taken apart, so month ends roll over: one day from 31
    // January gives 1 February.
    if (days >= 0) t = t.AddDays(days);
    return ToSDKNotificationformat(Engine::DateTime(t.Year(), t.Month(), t.Day(), hour, minute, second));
}

void TimeHelper::Delay(float seconds, std::function<void()> action) {
    UpdateManager::Instance().StartCoroutine(DelayRoutine(seconds, std::move(action)));
}

}  // namespace GameFramework
