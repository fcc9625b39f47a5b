/*
 * Converts between calendar fields and milliseconds since 1970, and supplies the local time from
 * the system clock or from a set time that keeps running. Each reading asks FixedNowMillis first
 * and falls back to the system clock plus the zone offset. The set time is guarded by one mutex,
 * with an atomic flag that spares callers the lock while no time is set.
 */
#include "platform/Time.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <mutex>

namespace Engine {

void Time::ResetForTests() {
    s_ = TimeState{};
    realtime_.store(0.0);
}

namespace {
struct ClockState {
    std::mutex m;
    // Read without the lock on every call; the base values below only under it.
    std::atomic<bool> fixed{false};
    int64_t baseMillis = 0;
    double baseRealtime = 0;
};
ClockState& CS() {
    static ClockState c;
    return c;
}

// Days since 1970-01-01 in the Gregorian calendar. Years are counted from March, so the leap day
// falls at the end: 1970-01-01 becomes year 1969, era 4, year 369 of the era, day 306, and 584388
// + 135080 - 719468 = 0.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
}  // namespace

int64_t Clock::ToMillis(const LocalDateTime& t) {
    const int64_t days = DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day));
    // Fields aren't range-checked but simply add up, so hour 24 lands on midnight of the next day.
    return ((days * 24 + t.hour) * 60 + t.minute) * 60000LL + t.second * 1000LL + t.millisecond;
}

LocalDateTime Clock::FromMillis(int64_t ms) {
    // Rounds down for negative times as well, so rem is never negative: -1 gives day -1 and
    // 23:59:59.999.
    int64_t days = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
    int64_t rem = ms - days * 86400000;
    LocalDateTime t;
    t.hour = static_cast<int>(rem / 3600000);
    rem %= 3600000;
    t.minute = static_cast<int>(rem / 60000);
    rem %= 60000;
    t.second = static_cast<int>(rem / 1000);
    t.millisecond = static_cast<int>(rem % 1000);
    t.dayOfWeek = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March = 0, so 10 and 11 are January and February, which belong to the
    // next calendar year.
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(y + (t.month <= 2));
    return t;
}

namespace {

// UTC milliseconds plus the zone offset. The offset changes at most on a minute
// boundary: ask the C library once a minute per thread rather than on every call.
int64_t WithZoneOffset(int64_t utcMillis) {
    thread_local int64_t cachedMinute = INT64_MIN;
    thread_local int64_t cachedOffsetMs = 0;
    const int64_t minute = utcMillis / 60000;
    if (minute != cachedMinute) {
        const std::time_t secs = static_cast<std::time_t>(utcMillis / 1000);
        std::tm local{};
        localtime_r(&secs, &local);
        cachedOffsetMs = static_cast<int64_t>(local.tm_gmtoff) * 1000;
        cachedMinute = minute;
    }
    return utcMillis + cachedOffsetMs;
}

}  // namespace

bool Clock::FixedNowMillis(int64_t& out) {
    auto& c = CS();
    if (!c.fixed.load(std::memory_order_acquire)) return false;
    std::lock_guard lock(c.m);
    // Checked again because UseSystemClock may have run before the lock was obtained.
    if (!c.fixed.load(std::memory_order_relaxed)) return false;
    // The set time moves on: set to 12:00:00 at realtime 10.0, it reads 12:00:02.500 at 12.5.
    const double elapsed = Time::realtimeSinceStartup() - c.baseRealtime;
    out = c.baseMillis + static_cast<int64_t>(elapsed * 1000.0);
    return true;
}

int64_t Clock::LocalNowMillis() {
    if (int64_t fixed; FixedNowMillis(fixed)) return fixed;
    const auto now = std::chrono::system_clock::now();
    return WithZoneOffset(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count());
}

int64_t Clock::LocalNowMillisCoarse() {
    if (int64_t fixed; FixedNowMillis(fixed)) return fixed;
    timespec ts{};
    // The coarse clock is cheaper to read but advances only with the kernel tick.
    if (clock_gettime(CLOCK_REALTIME_COARSE, &ts) != 0) return LocalNowMillis();
    return WithZoneOffset(static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000);
}

LocalDateTime Clock::LocalNow() { return FromMillis(LocalNowMillis()); }

void Clock::SetLocalNow(const LocalDateTime& t) {
    auto& c = CS();
    std::lock_guard lock(c.m);
    // A reader that sees the flag early still waits for the mutex, and by then both base values
    // are written.
    c.fixed.store(true, std::memory_order_release);
    c.baseMillis = ToMillis(t);
    c.baseRealtime = Time::realtimeSinceStartup();
}

void Clock::UseSystemClock() {
    auto& c = CS();
    std::lock_guard lock(c.m);
    c.fixed.store(false, std::memory_order_release);
}

}  // namespace Engine
