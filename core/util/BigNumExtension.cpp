/*
 * Does arithmetic on amounts stored as integers in hundredths and turns them into short display
 * texts. Fractional factors are first turned into decimal digits and a power of ten, so that the
 * main work stays in exact integers; Pow and the ratio form of Division use floating point and are
 * approximate. The helpers in the unnamed namespace do the conversions, and the public methods
 * combine them. The unit table is the only state kept between calls, and only BigToString reads
 * it.
 */
#include "core/util/BigNumExtension.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "core/base/ObjectText.h"
#include "core/log/CLog.h"
#include "platform/Log.h"

namespace GameFramework {
namespace {

// The unit table set by the game.
struct SymbolTable {
    std::vector<std::pair<int, std::string>> table;
    std::vector<std::string> units;  // null until set: empty
    int groupWidth = 0;
};

// Built at the first call, so it does not depend on the start-up order of other static objects.
SymbolTable& Symbols() {
    static SymbolTable t;
    return t;
}

// Largest power of ten the power computation builds (10^k with k digits).
constexpr int kMaxPowerDigits = 100000;

// A run of decimal digits as a big integer. (The library's text constructor reads a
// leading 0 as an octal prefix, so leading zeros are dropped first.)
BigInteger FromDigits(std::string_view digits) {
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) return 0;
    return BigInteger(std::string(digits.substr(first)));
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A decimal integer with optional white space around it and an optional sign.
bool TryParseInteger(std::string_view s, BigInteger& out) {
    size_t i = 0, end = s.size();
    while (i < end && IsSpace(s[i])) ++i;
    while (end > i && IsSpace(s[end - 1])) --end;
    bool negative = false;
    if (i < end && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    // Nothing is left for an empty text, a blank one or a lone sign. out is written only after
    // every character has passed.
    if (i >= end) return false;
    for (size_t k = i; k < end; ++k)
        if (s[k] < '0' || s[k] > '9') return false;
    out = FromDigits(s.substr(i, end - i));
    if (negative) out = -out;
    return true;
}

// An exponent of 0 or less gives 1; without the test, the cast to unsigned would turn a negative
// one into a huge power.
BigInteger PowerOfTen(int exponent) {
    BigInteger r = 1;
    if (exponent > 0) r = boost::multiprecision::pow(BigInteger(10), static_cast<unsigned>(exponent));
    return r;
}

// Fixed notation with two decimals (the largest double has 309 integer digits).
std::string FixedText2(double v) {
    char buf[400];
    const int n = std::snprintf(buf, sizeof buf, "%.2f", v);
    return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0);
}

// amount * factor with the factor taken as its printed decimal text.
BigInteger MultiplyByPrinted(const BigInteger& amount, double factor, int significantDigits, double largest) {
    if (std::isnan(factor)) return 0;  // no sign, no digits: nothing
    if (std::isinf(factor)) factor = largest;
    const int sign = factor > 0 ? 1 : (factor < 0 ? -1 : 0);
    std::string text;
    AppendGeneral(text, factor, significantDigits);
    // An exponent part would mix its own digits into the number, so such a text is replaced by
    // fixed notation. A tiny factor then reads 0.00 and the product is 0.
    if (text.find('E') != std::string::npos) text = FixedText2(factor);
    const size_t point = text.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
    std::string digits;
    digits.reserve(text.size());
    for (char c : text)
        if (c != '.' && c != '-') digits.push_back(c);
    const BigInteger value = FromDigits(digits);
    // The sign is applied here because the minus was dropped from the digits. Multiplying before
    // dividing keeps the fraction until the end: 12345 with the text "1.1" gives 12345 * 11 / 10 =
    // 13579.
    BigInteger result = amount * sign * value;
    if (decimals > 0) result /= PowerOfTen(decimals);  // truncates toward zero
    return result;
}

// The plain quotient a / b as a float (b != 0).
float PlainQuotient(const BigInteger& a, const BigInteger& b) {
    // Zero must leave here, because msb has no answer for it.
    if (a == 0) return 0.0f;
    const bool negative = (a < 0) != (b < 0);
    const BigInteger x = boost::multiprecision::abs(a), y = boost::multiprecision::abs(b);
    // Scales one side so that the integer quotient has 64 or 65 bits, more than a float can hold,
    // whatever the sizes of a and b. For 1 / 3 the shift is 64 - (0 - 1) = 65, and ldexp takes it
    // back out below.
    const long shift = 64 - (static_cast<long>(boost::multiprecision::msb(x)) - static_cast<long>(boost::multiprecision::msb(y)));
    BigInteger num = x, den = y;
    if (shift > 0)
        num <<= static_cast<unsigned>(shift);
    else if (shift < 0)
        den <<= static_cast<unsigned>(-shift);
    const BigInteger q = num / den;
    const double r = std::ldexp(q.convert_to<double>(), static_cast<int>(-shift));
    const float f = static_cast<float>(r);
    return negative ? -f : f;
}

// A double rounded to 15 significant digits as mantissa * 10^exponent.
void ToDecimal15(double v, BigInteger& mantissa, int& exponent) {
    if (!std::isfinite(v)) throw std::overflow_error("Value was either too large or too small for a Decimal.");
    char buf[64];
    // One digit before the point and 14 after it make the 15 significant digits.
    std::snprintf(buf, sizeof buf, "%.14e", v);
    std::string digits;
    const char* p = buf;
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') digits.push_back(*p);
    // p stands on the 'e'. The 14 decimals became part of the integer, so the exponent drops by
    // 14: 1.5 becomes 150000000000000 * 10^-14.
    exponent = std::atoi(p + 1) - 14;
    mantissa = FromDigits(digits);
    if (negative) mantissa = -mantissa;
}

double DecimalToDouble(const BigInteger& mantissa, int exponent) {
    const std::string text = mantissa.str() + "e" + std::to_string(exponent);
    return std::strtod(text.c_str(), nullptr);
}

// Converting a float outside the target range is undefined in C++, so such values are clamped and
// NaN becomes 0. The upper limit is 2^63, one above the largest int64_t, hence >= and not >.
int64_t TruncateToInt64(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 9.2233720368547758e18f) return std::numeric_limits<int64_t>::max();
    if (v <= -9.2233720368547758e18f) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

// The same clamping for 32 bits, with 2^31 as the first value that no longer fits.
int32_t TruncateToInt32(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

}  // namespace

void BigNumExtension::SetBigNumSymbol(const std::vector<std::pair<int, std::string>>& table) {
    if (table.empty()) throw std::invalid_argument("The unit table holds no entry.");
    // BigToString divides by this width, so it must not be 0. Both checks come before the first
    // write to the table.
    if (table.front().first <= 0) throw std::invalid_argument("The digit-group width (the first key) must be above 0.");
    SymbolTable& t = Symbols();
    t.table = table;
    t.units.clear();
    for (const auto& entry : table) t.units.push_back(entry.second);
    t.groupWidth = table.front().first;
}

void BigNumExtension::ResetBigNumSymbol() { Symbols() = SymbolTable{}; }

BigInteger BigNumExtension::GetPowByString(std::string_view text, bool times100) {
    BigInteger v;
    if (!TryParseInteger(text, v)) v = 0;
    // Turns whole units into stored hundredths: "12" becomes 1200, which is 12.00.
    if (times100) v *= 100;
    return v;
}

// "12.75" with both flags gives 1200. Without cutDecimals the point makes the parse fail and the
// result is 0.
BigInteger BigNumExtension::GetPowByString(std::string_view text, bool cutDecimals, bool times100) {
    if (cutDecimals) {
        if (text.empty()) return 0;
        const size_t point = text.find('.');
        if (point != std::string_view::npos) text = text.substr(0, point);
    }
    return GetPowByString(text, times100);
}

int BigNumExtension::GetDigit(const BigInteger& amount) {
    // Below 1.00 this is 0, whose text still has one digit, so the result is 0 and not -1.
    const BigInteger whole = amount / 100;
    return static_cast<int>(whole.str().size()) - 1;
}

BigInteger BigNumExtension::MulityWithFloat(const BigInteger& amount, float factor) {
    // Seven digits hide the binary tail that widening exposes: 0.1f is about 0.100000001 as a
    // double but prints as 0.1.
    return MultiplyByPrinted(amount, static_cast<double>(factor), 7, static_cast<double>(FLT_MAX));
}

BigInteger BigNumExtension::MulityWithFloat(const BigInteger& amount, double factor) {
    return MultiplyByPrinted(amount, factor, 15, DBL_MAX);
}

BigInteger BigNumExtension::MulityWithTest(const BigInteger& amount, float factor) {
    // Fixed point with seven decimals: a factor of 0.5 becomes 5000000, and an amount of 200 gives
    // 100.
    const float scaled = factor * 10000000.0f;
    const int64_t m = TruncateToInt64(scaled);
    BigInteger result = amount * m / 10000000;
    if (result == 0) result = 1;
    return result;
}

float BigNumExtension::Division(const BigInteger& a, const BigInteger& b) {
    if (a == 0 || b == 0) return 0.0f;
    // Sizes first, the sign of the quotient at the end.
    const bool negative = (a < 0) != (b < 0);
    const BigInteger x = boost::multiprecision::abs(a), y = boost::multiprecision::abs(b);
    // The inverse ratio in whole percent, truncated, which is why the result is approximate: 300 /
    // 200 gives q = 66 and 100 / 66 = 1.515.
    const BigInteger q = y * 100 / x;
    const std::string digits = q.str();
    float result;
    // A q of 0 would otherwise end up as the divisor below.
    if (q == 0 || digits.size() > 7) {
        // Outside the ratios the 100 / quotient rule covers: the plain quotient.
        result = PlainQuotient(x, y);
    } else {
        const float t = std::strtof(digits.c_str(), nullptr);
        result = 100.0f / t;
    }
    return negative ? -result : result;
}

BigInteger BigNumExtension::Division(const BigInteger& amount, float divisor) {
    // The divisor keeps two decimals: 2.5 becomes 250, and 1000 * 100 / 250 = 400.
    const int32_t d = TruncateToInt32(divisor * 100.0f);
    if (d == 0) throw std::domain_error("Attempted to divide by zero.");
    return amount * 100 / d;
}

// Splits the integer part into a three-digit mantissa and a power of ten and raises each on its
// own. For 12345 and exponent 2: 1.23^2 is about 1.5129, the power of ten is 2 * 2 = 4, and 10000
// * 1.5129 * 100 is about 1512900, or 15129.00.
BigInteger BigNumExtension::Pow(const BigInteger& amount, float exponent) {
    // Works on the size, so the digit text below never starts with a minus sign.
    if (amount < 0) return -Pow(-amount, exponent);
    const BigInteger whole = amount / 100;
    const std::string s = whole.str();
    std::string mantissaText;
    mantissaText.push_back(s[0]);
    mantissaText.push_back('.');
    mantissaText.push_back(s.size() > 1 ? s[1] : '0');
    mantissaText.push_back(s.size() > 2 ? s[2] : '0');
    const double mantissa = std::strtod(mantissaText.c_str(), nullptr);
    const float m = static_cast<float>(std::pow(mantissa, static_cast<double>(exponent)));
    const int e = static_cast<int>(s.size()) - 1;
    const double p = static_cast<double>(e) * static_cast<double>(exponent);
    // NaN comes from a NaN exponent, or from an infinite one when e is 0. It would slip past both
    // range checks and reach the cast to int.
    if (std::isnan(p)) return 0;
    if (p <= -1.0) throw std::out_of_range("The power of ten must not be negative.");
    if (p >= static_cast<double>(kMaxPowerDigits)) throw std::out_of_range("The power is too large to compute.");
    // Truncates toward zero, so a p between -1 and 0 gives k = 0 and f carries the negative rest.
    // For p = 2.5, k is 2 and f adds a factor of 10^0.5.
    const int k = static_cast<int>(p);
    const float f = static_cast<float>(p - k);
    const float factor = m * static_cast<float>(std::pow(10.0, static_cast<double>(f)));
    return MulityWithFloat(PowerOfTen(k), factor) * 100;
}

std::string BigNumExtension::BigToString(const BigInteger& amount) {
    const SymbolTable& t = Symbols();
    if (t.units.empty()) {
        CLog::Warning("大数据表未配置");
        return std::string();
    }
    if (amount == 0) return "0";
    if (amount < 0) return "-" + BigToString(-amount);
    const int g = t.groupWidth;
    const std::string s = amount.str();
    const size_t n = s.size();
    std::string number;
    std::string unit;
    // True once the integer part has more than g digits, from 1000.00 on when g is 3. This also
    // keeps groups at 1 or more, so groups - 1 cannot wrap.
    if (n > static_cast<size_t>(g) + 2) {
        const std::string whole = BigInteger(amount / 100).str();
        const size_t length = whole.size();
        size_t groups = length / static_cast<size_t>(g);
        // An exact multiple keeps one full group before the point: the integer part 123456 reads
        // 123K, not 0.12M.
        if (length % static_cast<size_t>(g) == 0) --groups;
        // Amounts beyond the table go on using its last unit.
        unit = groups - 1 < t.units.size() ? t.units[groups - 1] : t.units.back();
        number = whole;
        // A stored 1234567 has the integer part 12345, so the point goes in at 5 - 3 = 2; "12.345"
        // is then cut to "12.3".
        number.insert(length - groups * static_cast<size_t>(g), 1, '.');
        if (number.size() > 4) number.resize(4);
    } else {
        number = s;
        if (number.size() < 2) number.insert(0, 2 - number.size(), '0');
        number.insert(number.size() - 2, 1, '.');
        if (n >= 4) {
            if (number.size() > 4) number.resize(4);
        } else if (number.size() < 4) {
            // Restores the leading zero: a stored 5 went from "05" to ".05" and becomes "0.05".
            number.insert(0, 4 - number.size(), '0');
        }
    }
    // Drops a fraction of zeros on small amounts, so 100 shows as "1". Longer ones keep it, as in
    // "1.00K".
    if (n <= 5) {
        const size_t point = number.find('.');
        if (point != std::string::npos && number.find_first_not_of('0', point + 1) == std::string::npos)
            number.resize(point);
    }
    // The cut to four characters can end on the point, as in "123.".
    if (!number.empty() && number.back() == '.') number.pop_back();
    return number + unit;
}

BigInteger BigNumExtension::OfflineGain(int32_t start, int32_t end, const BigInteger& rate, const std::vector<OfflineAdd>& windows) {
    // Widened first, because the difference of two int32_t values may not fit in 32 bits.
    const BigInteger base = BigInteger(static_cast<int64_t>(end) - static_cast<int64_t>(start)) * rate;
    BigInteger extra = 0;
    for (const OfflineAdd& w : windows) {
        if (start >= w.endTime) continue;
        if (w.starTime >= end) continue;
        // Reached only by windows that pass both overlap tests, so a reversed window outside the
        // span is skipped without a warning.
        if (w.starTime >= w.endTime) {
            Engine::Debug::LogWarning("离线增量收益结束时间不能小于开始时间");
            continue;
        }
        const int64_t overlap = static_cast<int64_t>(std::min(end, w.endTime)) - static_cast<int64_t>(std::max(start, w.starTime));
        extra += BigInteger(overlap) * rate * w.multiple;
    }
    // With start 100, end 200, rate 10 and a window from 150 to 300 at 5000, the base is 1000 and
    // extra is 50 * 10 * 5000, which adds 250. Dividing once after the sum avoids a rounding loss
    // for each window.
    return base + extra / 10000;
}

double BigNumExtension::MultiplyFloat(double a, double b) {
    BigInteger ma, mb;
    int ea, eb;
    ToDecimal15(a, ma, ea);
    ToDecimal15(b, mb, eb);
    // Mantissas multiply and exponents add without loss, so 1.1 * 1.1 gives 1.21 and not
    // 1.2100000000000002.
    return DecimalToDouble(ma * mb, ea + eb);
}

double BigNumExtension::ReductDouble(double a, double b) {
    BigInteger ma, mb;
    int ea, eb;
    ToDecimal15(a, ma, ea);
    ToDecimal15(b, mb, eb);
    // Both sides move to the smaller exponent, since multiplying by ten is exact and dividing
    // might not be. 1.0 - 0.9 becomes (10^15 - 9 * 10^14) * 10^-15 = 0.1.
    if (ea > eb) {
        ma *= PowerOfTen(ea - eb);
        ea = eb;
    } else if (eb > ea) {
        mb *= PowerOfTen(eb - ea);
    }
    return DecimalToDouble(ma - mb, ea);
}

}  // namespace GameFramework
