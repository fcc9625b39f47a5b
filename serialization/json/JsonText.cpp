/*
 * Converts between number texts and values and writes quoted strings for JSON. The parsing
 * functions trim the text, check its form and then convert, throwing std::invalid_argument for a
 * bad form and std::overflow_error for a value out of range. The writing functions append to the
 * caller's string and leave what it already holds in place. The round-trip writers read their own
 * output back, using ToSingle for floats, and add digits until the value matches or the digit
 * limit is reached.
 */
#include "serialization/json/JsonText.h"

#include <charconv>
#include <limits>
#include <cmath>
#include <stdexcept>
#include <system_error>
#include <type_traits>

#include "core/base/ObjectText.h"
#include "core/util/Encoding.h"
#include "platform/AsciiText.h"

namespace GameFramework::JsonText {
namespace {

constexpr const char* kFormat = "Input string was not in a correct format.";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

template <class I>
I ParseInteger(std::string_view text) {
    std::string_view s = Trim(text);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    // Catches an empty text as well as a lone sign.
    if (s.empty()) throw std::invalid_argument(kFormat);
    // All characters are checked before any arithmetic, so a long malformed text such as
    // 99999999999x reports its form and not an overflow.
    for (char c : s)
        if (!IsDigit(c)) throw std::invalid_argument(kFormat);
    // Accumulate negatively so that the minimum value parses.
    I v = 0;
    for (char c : s) {
        const I d = static_cast<I>(c - '0');
        // The division rounds toward zero, which gives the lowest v that still has room for d. For
        // int32_t with v = -214748364, the digit 8 gives the limit -214748364 and passes, while 9
        // gives -214748363 and throws.
        if (v < (std::numeric_limits<I>::min() + d) / 10) throw std::overflow_error("Value was either too large or too small.");
        v = static_cast<I>(v * 10 - d);
    }
    if (!negative) {
        // The minimum has no positive counterpart: 2147483648 without a minus reaches this point
        // as an int32_t and cannot be negated.
        if (v == std::numeric_limits<I>::min()) throw std::overflow_error("Value was either too large or too small.");
        v = static_cast<I>(-v);
    }
    return v;
}

}  // namespace

std::string_view Trim(std::string_view s) { return Encoding::TrimWhiteSpace(s); }

bool EqualsLower(std::string_view text, std::string_view lowerWord) { return Engine::AsciiEqualsLower(text, lowerWord); }

double ParseDouble(std::string_view text) {
    std::string_view s = Trim(text);
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t intDigits = 0, fracDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++intDigits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i, ++fracDigits;
    }
    // One digit on either side of the point is enough, so "1." and ".5" pass while "." and "-" do
    // not. The check also keeps out the words inf and nan, which from_chars would accept.
    if (intDigits + fracDigits == 0) throw std::invalid_argument(kFormat);
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < s.size() && IsDigit(s[i])) ++i, ++expDigits;
        if (!expDigits) throw std::invalid_argument(kFormat);
    }
    // from_chars stops quietly at the first character it cannot use, so trailing text is rejected
    // here.
    if (i != s.size()) throw std::invalid_argument(kFormat);
    // from_chars takes no '+'; it is locale-independent.
    std::string_view body = s[0] == '+' ? s.substr(1) : s;
    double v = 0;
    auto res = std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Underflow gives zero; overflow is an error.
        bool tiny = false;
        for (size_t k = 0; k + 1 < body.size(); ++k)
            if ((body[k] == 'e' || body[k] == 'E') && body[k + 1] == '-') tiny = true;
        if (tiny) return body[0] == '-' ? -0.0 : 0.0;
        throw std::overflow_error("Value was either too large or too small for a Double.");
    }
    if (res.ec != std::errc() || res.ptr != body.data() + body.size()) throw std::invalid_argument(kFormat);
    return v;
}

float ToSingle(double v) {
    // The largest float plus half a step: from here on a value rounds to infinity;
    // values a little above the largest float still round down to it.
    constexpr double kRoundsToInfinity = 0x1.ffffffp+127;
    // The bound itself lies halfway between the largest float and the next step, and ties round to
    // even, which is upward here; hence >= and not >. Infinities and NaN skip this test and go
    // through the cast.
    if (std::isfinite(v) && (v >= kRoundsToInfinity || v <= -kRoundsToInfinity))
        return v > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

int32_t ParseInt32(std::string_view text) { return ParseInteger<int32_t>(text); }
int64_t ParseInt64(std::string_view text) { return ParseInteger<int64_t>(text); }

// Only the form is tested, not the range: 99999999999999999999 gives true, yet ParseInt64 throws
// overflow_error for it.
bool IsIntegerText(std::string_view text) {
    std::string_view s = Trim(text);
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
    if (s.empty()) return false;
    for (char c : s)
        if (!IsDigit(c)) return false;
    return true;
}

// Counts from the first nonzero digit up to the exponent, passing over sign and point. Trailing
// zeros count: 0.00120 has 3 digits. The text is assumed to be a number already, since other
// characters are ignored.
bool FitsNumberText(std::string_view text) {
    int digits = 0;
    bool leading = true;
    for (char c : text) {
        if (c == 'e' || c == 'E') break;
        if (!IsDigit(c)) continue;
        if (leading && c == '0') continue;
        leading = false;
        ++digits;
    }
    return !text.empty() && digits <= 15;
}

void AppendNumber(std::string& out, int32_t v) {
    // The longest value, -2147483648, takes 11 characters, so to_chars cannot run out of room and
    // its error code needs no check. It writes no terminator, hence the append up to r.ptr.
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}
void AppendNumber(std::string& out, int64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}
void AppendNumber(std::string& out, float v) { AppendGeneral(out, static_cast<double>(v), 7); }
void AppendNumber(std::string& out, double v) { AppendGeneral(out, v, 15); }

namespace {
// The first of digits .. maxDigits significant digits whose text reads back to v
// (as the reader reads it: a double, rounded to F).
template <class F>
void AppendShortestFrom(std::string& out, F v, int digits, int maxDigits) {
    // out may already hold other text; only what follows start is read back or replaced.
    const size_t start = out.size();
    AppendGeneral(out, static_cast<double>(v), digits);
    // NaN never compares equal to itself, so the loop could not settle on a text for it.
    if (!std::isfinite(v)) return;
    for (; digits < maxDigits; ++digits) {
        double back = 0;
        // Fetched anew in each round, because appending may move the string's buffer.
        const char* b = out.data() + start;
        const auto res = std::from_chars(b, out.data() + out.size(), back, std::chars_format::general);
        if constexpr (std::is_same_v<F, float>) {
            if (res.ec == std::errc() && ToSingle(back) == v) return;
        } else {
            if (res.ec == std::errc() && back == v) return;
        }
        out.resize(start);
        // For 0.1 + 0.2 the texts with 15 and 16 digits read back as 0.3, so the one with 17 is
        // written. The text with maxDigits is not tested, as 9 digits identify any float and 17
        // any double.
        AppendGeneral(out, static_cast<double>(v), digits + 1);
    }
}
}  // namespace

void AppendRoundTrip(std::string& out, float v) { AppendShortestFrom(out, v, 7, 9); }
void AppendRoundTrip(std::string& out, double v) { AppendShortestFrom(out, v, 15, 17); }

// Plain bytes are gathered into runs and copied in one piece when an escape or the end is reached.
// For a"b the quote at index 1 flushes a, run becomes 2, and the last append adds b. The text must
// not view out itself, whose buffer may move while it grows.
void AppendQuoted(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    size_t run = 0;  // start of the pending run of plain bytes
    for (size_t i = 0; i < text.size(); ++i) {
        // Unsigned, so that UTF-8 bytes from 0x80 up compare above 0x20 and are copied, not
        // escaped as control characters.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text.data() + run, i - run);
        run = i + 1;
        switch (c) {
            case '"': out.append("\\\""); break;
            case '\\': out.append("\\\\"); break;
            case '\n': out.append("\\n"); break;
            case '\r': out.append("\\r"); break;
            case '\t': out.append("\\t"); break;
            default: {
                const char esc[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
                out.append(esc, 6);
            }
        }
    }
    out.append(text.data() + run, text.size() - run);
    out.push_back('"');
}

}  // namespace GameFramework::JsonText
