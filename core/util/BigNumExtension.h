#pragma once
// BigNumExtension: very large game amounts (idle-game currencies) as arbitrary-
// precision integers in hundredths (a stored 12345 means 123.45): parsing,
// products with fractional factors without base-two rounding, powers, quotients,
// the short display text with unit suffixes from a table the game supplies, and
// the offline gain with bonus windows. Main thread only.
//
// Amounts are boost::multiprecision::cpp_int (header-only, exact, no extra library).
#include <boost/multiprecision/cpp_int.hpp>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace GameFramework {

using BigInteger = boost::multiprecision::cpp_int;

// One bonus window of the offline gain: inside [starTime, endTime) the gain rises
// by multiple / 10000 of the base rate.
struct OfflineAdd {
    int32_t starTime = 0;
    int32_t endTime = 0;
    int32_t multiple = 0;
};

class BigNumExtension {
public:
    // The unit table in its own order (key, unit text): the units are the texts in
    // that order, and the key of the first entry is the digit-group width G (3 when
    // each unit stands for a further factor of 1000). An empty table or a width of 0
    // or less raises std::invalid_argument and keeps the previous table.
    static void SetBigNumSymbol(const std::vector<std::pair<int, std::string>>& table);
    // Forgets the table (BigToString warns again until a new one is set).
    static void ResetBigNumSymbol();

    // The text as a decimal integer (sign and surrounding white space allowed), 0
    // when it does not parse; times 100 when asked.
    static BigInteger GetPowByString(std::string_view text, bool times100);
    // With cutDecimals only the part before the first "." is read (0 for an empty text).
    static BigInteger GetPowByString(std::string_view text, bool cutDecimals, bool times100);

    // Digits of the integer part minus 1: 0 below 10.00, 2 for 123.45.
    static int GetDigit(const BigInteger& amount);

    // amount * factor, exact to the factor's printed digits (7 significant for
    // float, 15 for double), truncated toward zero. Infinity counts as the largest
    // finite value (positive); a NaN factor gives 0.
    static BigInteger MulityWithFloat(const BigInteger& amount, float factor);
    static BigInteger MulityWithFloat(const BigInteger& amount, double factor);
    // amount * trunc(factor * 10^7) / 10^7, a zero result returned as 1.
    static BigInteger MulityWithTest(const BigInteger& amount, float factor);

    // About a / b: 100 / first-7-digits-of(b * 100 / a); 0 when either is 0. Where
    // that rule has no answer (a more than 100 times b, or b more than about 10^5
    // times a) the plain quotient a / b is returned. The rule works on the sizes of
    // a and b, and the result takes the sign of a / b (amounts are meant to be 0 or
    // more; a minus sign is never counted as one of the 7 digits).
    static float Division(const BigInteger& a, const BigInteger& b);
    // (amount * 100) / trunc(divisor * 100); a divisor below 0.01 in size raises
    // std::domain_error (division by zero).
    static BigInteger Division(const BigInteger& amount, float divisor);

    // About amount ^ exponent (amount as a real value), in hundredths, keeping about
    // three significant digits of the integer part. A negative amount gives the
    // negated power of its size. A power of ten below 0 in the computation (amount
    // >= 10.00 with a strongly negative exponent) raises std::out_of_range.
    static BigInteger Pow(const BigInteger& amount, float exponent);

    // The short display text: 0.05, 1.50, 1, 12.3, 123, 1.23K, 1.00K, 123K, 12.3M
    // with the units K, M, B. A negative amount shows as "-" and the text of its size.
    // Without a table it warns "大数据表未配置" and gives "".
    static std::string BigToString(const BigInteger& amount);

    // (end - start) * rate plus, for each window overlapping [start, end),
    // overlap * rate * multiple / 10000 (summed, then truncated). A window whose
    // start is not before its end is skipped with the warning
    // "离线增量收益结束时间不能小于开始时间".
    static BigInteger OfflineGain(int32_t start, int32_t end, const BigInteger& rate, const std::vector<OfflineAdd>& windows);

    // a * b and a - b in decimal: each double rounded to 15 significant digits, the
    // result exact in decimal, then the nearest double. A non-finite argument raises
    // std::overflow_error.
    static double MultiplyFloat(double a, double b);
    static double ReductDouble(double a, double b);
};

}  // namespace GameFramework
