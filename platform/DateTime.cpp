/*
 * Converts, shifts and prints date-times held as one count of milliseconds since 0001-01-01.
 * Conversions to and from calendar parts go through Clock, which counts from 1970, so the epoch
 * offset is added or removed on the way. Additions with fractions are rounded first and then pass
 * through the whole-millisecond addition, which guards the range. The culture texts merely choose
 * a pattern for Format, which does the printing.
 */
#include "platform/DateTime.h"

#include <cmath>
#include <string>

namespace Engine {

namespace {

// Indexed by dayOfWeek with Sunday at 0. The names here and below have at least three letters,
// which the short forms in Format rely on.
constexpr const char* kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

// The width is a minimum and nothing is cut off: 7 at width 2 gives "07", 2026 at width 3 stays
// "2026".
void AppendPadded(std::string& out, int64_t value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) out.append(static_cast<size_t>(width) - digits.size(), '0');
    out += digits;
}

// An exact match, so "en-us" falls to the invariant patterns.
bool IsEnUs(std::string_view culture) { return culture == "en-US"; }

}  // namespace

// Passes through the checking constructor, so parts out of range throw; the day of week in t is
// not consulted.
DateTime::DateTime(const LocalDateTime& t) : DateTime(t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond) {}

DateTime DateTime::Now() { return FromUnixMillis(Clock::LocalNowMillis()); }

DateTime DateTime::FromUnixMillis(int64_t millis) {
    // The limits are shifted instead of the input, so an extreme millis is refused before the
    // addition could overflow.
    if (millis < -kUnixEpochMillis || millis > kMaxMillis - kUnixEpochMillis)
        throw DateTimeRangeError("The added or subtracted value results in an un-representable DateTime.");
    return DateTime(Raw{millis + kUnixEpochMillis});
}

LocalDateTime DateTime::ToLocal() const { return Clock::FromMillis(UnixMillis()); }

DateTime DateTime::AddMillis(int64_t millis) const {
    // Compares with the room left on each side; millis_ lies in 0..kMaxMillis, so neither
    // subtraction nor negation overflows.
    if (millis > kMaxMillis - millis_ || millis < -millis_)
        throw DateTimeRangeError("The added or subtracted value results in an un-representable DateTime.");
    return DateTime(Raw{millis_ + millis});
}

DateTime DateTime::AddScaled(double value, int64_t scale) const {
    // The cast below drops the fraction, so half a unit away from zero makes it round: 2.5 becomes
    // 3 and -2.5 becomes -3.
    const double millis = value * static_cast<double>(scale) + (value >= 0 ? 0.5 : -0.5);
    // Also false for a value that is not a number.
    if (!(millis > -static_cast<double>(kMaxMillis + 1) && millis < static_cast<double>(kMaxMillis + 1)))
        throw DateTimeRangeError("Value to add was out of range.");
    // The check above only makes the cast valid. Whether the sum fits is decided by AddMillis: one
    // day added to the maximum passes the first and throws in the second.
    return AddMillis(static_cast<int64_t>(millis));
}

std::string DateTime::ToLongDateString(std::string_view culture) const {
    return Format(IsEnUs(culture) ? "dddd, MMMM d, yyyy" : "dddd, dd MMMM yyyy");
}

std::string DateTime::ToFullDateTimeString(std::string_view culture) const {
    return Format(IsEnUs(culture) ? "dddd, MMMM d, yyyy h:mm:ss tt" : "dddd, dd MMMM yyyy HH:mm:ss");
}

std::string DateTime::Format(std::string_view pattern) const {
    const LocalDateTime t = ToLocal();
    std::string out;
    out.reserve(pattern.size() + 16);
    size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        // The length of a run of equal letters selects the form, so "MMMM" is one field, not four.
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        const int n = static_cast<int>(run);
        switch (c) {
            case 'd':
                if (n >= 4) out += kDayNames[t.dayOfWeek];
                else if (n == 3) out.append(kDayNames[t.dayOfWeek], 3);
                else AppendPadded(out, t.day, n);
                break;
            case 'M':
                if (n >= 4) out += kMonthNames[t.month - 1];
                else if (n == 3) out.append(kMonthNames[t.month - 1], 3);
                else AppendPadded(out, t.month, n);
                break;
            case 'y':
                // For 2005, "y" gives 5, "yy" gives 05 and "yyyyy" gives 02005.
                if (n <= 2) AppendPadded(out, t.year % 100, n);
                else AppendPadded(out, t.year, n);
                break;
            // Hours 0 and 12 both print as 12, and 15 prints as 3.
            case 'h': AppendPadded(out, t.hour % 12 == 0 ? 12 : t.hour % 12, n >= 2 ? 2 : 1); break;
            case 'H': AppendPadded(out, t.hour, n >= 2 ? 2 : 1); break;
            case 'm': AppendPadded(out, t.minute, n >= 2 ? 2 : 1); break;
            case 's': AppendPadded(out, t.second, n >= 2 ? 2 : 1); break;
            case 'f': {
                // Fractions of a second; digits past the millisecond are zeros.
                const int digits = n > 7 ? 7 : n;
                std::string ms;
                AppendPadded(ms, t.millisecond, 3);
                // Digits are cut, not rounded: 45 ms is "045", so "ff" gives 04 and "fffff" gives
                // 04500.
                if (digits <= 3) out.append(ms, 0, static_cast<size_t>(digits));
                else out += ms + std::string(static_cast<size_t>(digits - 3), '0');
                break;
            }
            case 't':
                if (n == 1) out += t.hour < 12 ? 'A' : 'P';
                else out += t.hour < 12 ? "AM" : "PM";
                break;
            case '\'':
            case '"': {
                // A quoted literal: one character at a time up to the closing quote.
                size_t j = i + 1;
                while (j < pattern.size() && pattern[j] != c) {
                    if (pattern[j] == '\\' && j + 1 < pattern.size()) ++j;
                    out += pattern[j++];
                }
                // Without a closing quote the literal runs to the end of the pattern. The position
                // is already set, so continue must skip the advance by run.
                i = j < pattern.size() ? j + 1 : j;
                continue;
            }
            case '\\':
                if (i + 1 < pattern.size()) out += pattern[i + 1];
                // Moves past the backslash and its character, whatever the run length; a lone
                // backslash at the end prints nothing.
                i += 2;
                continue;
            default: out.append(run, c); break;
        }
        i += run;
    }
    return out;
}

}  // namespace Engine
