#pragma once
// A wall-clock date and time without a time zone, to the millisecond, from
// 0001-01-01 00:00:00.000 to 9999-12-31 23:59:59.999, and its display texts in the
// two cultures the runtime knows: "en-US" and the invariant culture (any other name).
//
//   DateTime t(2026, 12, 30, 9, 0, 0);
//   t.AddHours(1.5).Format("yyyy-MM-dd HH:mm");     // "2026-12-30 10:30"
//   t.ToLongDateString("en-US");                     // "Wednesday, December 30, 2026"
#include <compare>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/Time.h"

namespace Engine {

// A date or time part outside its range: month 13, hour 24, 31 April, year 0.
class DateTimeArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A result outside the date-time range, or a reading that does not fit its type.
class DateTimeRangeError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

class DateTime {
public:
    static constexpr int64_t kMillisPerDay = 86400000;
    // Milliseconds from 0001-01-01 to 1970-01-01.
    static constexpr int64_t kUnixEpochMillis = 719162LL * kMillisPerDay;
    // The last millisecond of 9999-12-31.
    static constexpr int64_t kMaxMillis = 3652059LL * kMillisPerDay - 1;

    // 0001-01-01 00:00:00.000.
    constexpr DateTime() = default;
    // Throws DateTimeArgumentError when a part is outside its range.
    constexpr DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                       int millisecond = 0) {
        if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
            throw DateTimeArgumentError("Year, Month, and Day parameters describe an un-representable DateTime.");
        if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
            throw DateTimeArgumentError("Hour, Minute, and Second parameters describe an un-representable DateTime.");
        if (millisecond < 0 || millisecond > 999) throw DateTimeArgumentError("Millisecond must be between 0 and 999.");
        millis_ = DaysBefore(year, month, day) * kMillisPerDay + hour * 3600000LL + minute * 60000LL + second * 1000LL +
                  millisecond;
    }
    explicit DateTime(const LocalDateTime& t);

    static constexpr DateTime MinValue() { return DateTime(Raw{0}); }
    static constexpr DateTime MaxValue() { return DateTime(Raw{kMaxMillis}); }
    // The local date-time now (Clock::LocalNow).
    static DateTime Now();
    // Milliseconds from 1970-01-01 00:00 of the same wall clock; DateTimeRangeError
    // outside the range.
    static DateTime FromUnixMillis(int64_t millis);

    int64_t UnixMillis() const { return millis_ - kUnixEpochMillis; }
    // Milliseconds since 0001-01-01.
    int64_t TotalMillis() const { return millis_; }
    LocalDateTime ToLocal() const;

    int Year() const { return ToLocal().year; }
    int Month() const { return ToLocal().month; }
    int Day() const { return ToLocal().day; }
    int Hour() const { return static_cast<int>(millis_ % kMillisPerDay / 3600000); }
    int Minute() const { return static_cast<int>(millis_ % 3600000 / 60000); }
    int Second() const { return static_cast<int>(millis_ % 60000 / 1000); }
    int Millisecond() const { return static_cast<int>(millis_ % 1000); }
    // 0 = Sunday.
    int DayOfWeek() const { return static_cast<int>((millis_ / kMillisPerDay + 1) % 7); }
    // Midnight of the same date.
    DateTime Date() const { return DateTime(Raw{millis_ - millis_ % kMillisPerDay}); }

    // Fractions are rounded to whole milliseconds, half away from zero. A result
    // outside the range (or a value that is not a number) throws DateTimeRangeError.
    DateTime AddDays(double value) const { return AddScaled(value, kMillisPerDay); }
    DateTime AddHours(double value) const { return AddScaled(value, 3600000); }
    DateTime AddMinutes(double value) const { return AddScaled(value, 60000); }
    DateTime AddSeconds(double value) const { return AddScaled(value, 1000); }
    DateTime AddMilliseconds(double value) const { return AddScaled(value, 1); }
    DateTime AddMillis(int64_t millis) const;

    // Milliseconds from `earlier` to this one (negative when this one comes first).
    int64_t MillisSince(const DateTime& earlier) const { return millis_ - earlier.millis_; }

    auto operator<=>(const DateTime&) const = default;

    // The culture's long date pattern: en-US "dddd, MMMM d, yyyy", invariant
    // "dddd, dd MMMM yyyy".
    std::string ToLongDateString(std::string_view culture) const;
    // The full date and long time pattern ("F"): en-US "dddd, MMMM d, yyyy h:mm:ss tt",
    // invariant "dddd, dd MMMM yyyy HH:mm:ss".
    std::string ToFullDateTimeString(std::string_view culture) const;
    // A custom pattern: d dd ddd dddd, M MM MMM MMMM, y yy yyy yyyy, h hh H HH, m mm,
    // s ss, f ff fff, t tt, '...' and "..." literals, \c; anything else is copied.
    std::string Format(std::string_view pattern) const;

private:
    struct Raw {
        int64_t millis;
    };
    explicit constexpr DateTime(Raw r) : millis_(r.millis) {}
    static constexpr bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
    static constexpr int DaysInMonth(int y, int m) {
        constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
    }
    // Days from 0001-01-01 to the date.
    static constexpr int64_t DaysBefore(int y, int m, int d) {
        constexpr int kBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
        const int64_t p = y - 1;
        return p * 365 + p / 4 - p / 100 + p / 400 + kBefore[m - 1] + (m > 2 && IsLeapYear(y) ? 1 : 0) + d - 1;
    }
    DateTime AddScaled(double value, int64_t scale) const;

    int64_t millis_ = 0;
};

}  // namespace Engine
