/*
 * Reads a decimal number text into a double in two passes. The first trims white space, checks the
 * grammar by hand and copies the accepted characters into a plain buffer without group commas; the
 * second hands that buffer to std::from_chars for the rounding. The digit counts and exponent
 * gathered in the first pass are used again when the conversion reports a result out of range.
 */
#include "core/base/NumberParse.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace GameFramework {
namespace NumberParse {

namespace {

constexpr const char* kFormat = "Input string was not in a correct format.";

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double ParseDouble(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsWhite(text[begin])) ++begin;
    while (end > begin && IsWhite(text[end - 1])) --end;
    const std::string_view s = text.substr(begin, end - begin);

    // The number without its group separators, in the form from_chars reads:
    // [-]digits[.digits][e[sign]digits].
    std::string body;
    body.reserve(s.size() + 1);
    size_t i = 0;
    bool negative = false;
    // from_chars takes a leading '-' but no '+', so a plus is consumed here and never copied.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (negative) body += '-';
    size_t intDigits = 0, fracDigits = 0;
    for (; i < s.size(); ++i) {
        if (IsDigit(s[i])) {
            body += s[i];
            ++intDigits;
        } else if (s[i] == ',' && intDigits > 0) {
            continue;
        } else {
            break;
        }
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        body += '.';
        while (i < s.size() && IsDigit(s[i])) {
            body += s[i++];
            ++fracDigits;
        }
    }
    // Catches "", "-", "." and also ",5", where the comma before any digit ended the integer loop.
    if (intDigits + fracDigits == 0) throw std::invalid_argument(kFormat);
    // The exponent's value, saturated far beyond any double's (for the range test).
    int64_t exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        body += 'e';
        ++i;
        bool negativeExponent = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            negativeExponent = s[i] == '-';
            if (negativeExponent) body += '-';
            ++i;
        }
        size_t expDigits = 0;
        while (i < s.size() && IsDigit(s[i])) {
            // Growth stops once the value has ten digits, so it stays below 10^10 and cannot
            // overflow.
            if (exponent < 1000000000) exponent = exponent * 10 + (s[i] - '0');
            body += s[i++];
            ++expDigits;
        }
        if (expDigits == 0) throw std::invalid_argument(kFormat);
        if (negativeExponent) exponent = -exponent;
    }
    // Leftover characters are refused, such as the comma in "1.5,0": groups belong to the integer
    // part only.
    if (i != s.size()) throw std::invalid_argument(kFormat);

    double value = 0;
    const auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    // from_chars leaves value untouched in this case, so the result must be worked out here.
    if (ec == std::errc::result_out_of_range) {
        // Beyond the range or below the smallest step: which one the decimal exponent
        // of the first significant digit tells (out of range only far from 10^0).
        const size_t digitsStart = negative ? 1 : 0;
        int64_t firstSignificant = -1;
        for (size_t k = digitsStart, digit = 0; k < body.size() && body[k] != 'e'; ++k) {
            if (body[k] == '.') continue;
            if (body[k] != '0') {
                firstSignificant = static_cast<int64_t>(digit);
                break;
            }
            ++digit;
        }
        // "12e400" gives 2 - 1 - 0 + 400 = 401, hence infinity; "0.001e-400" gives 1 - 1 - 3 - 400
        // = -403, hence zero.
        const int64_t decimalExponent = static_cast<int64_t>(intDigits) - 1 - firstSignificant + exponent;
        const double magnitude = decimalExponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        return negative ? -magnitude : magnitude;
    }
    if (ec != std::errc() || ptr != body.data() + body.size()) throw std::invalid_argument(kFormat);
    return value;
}

}  // namespace NumberParse
}  // namespace GameFramework
