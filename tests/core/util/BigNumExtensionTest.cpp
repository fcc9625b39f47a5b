// BigNumExtension: parsing, products, quotients, powers, the display text and the
// offline gain, on amounts in hundredths.
#include "core/util/BigNumExtension.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "core/log/CLog.h"
#include "platform/Log.h"

namespace GameFramework {
namespace {

// For amounts beyond the built-in integer types, which cannot be written as literals.
BigInteger Big(const std::string& digits) { return BigInteger(digits); }

class BigNumTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Debug::SetStderrSink(false);
        // The display and offline tests count warnings, which need the log to be on; another test
        // may have left it off.
        if (!CLog::IsShowLog()) CLog::SetIsShowLog(true);
        // Pairs of a power of ten and its unit. Amounts are in hundredths, so 100000 stands for
        // 1000 and shows as "1.00K". The table is static, hence the reset in TearDown.
        BigNumExtension::SetBigNumSymbol({{3, "K"}, {6, "M"}, {9, "B"}});
    }
    void TearDown() override { BigNumExtension::ResetBigNumSymbol(); }
};

TEST_F(BigNumTest, ParsingTexts) {
    struct Case {
        const char* text;
        bool cut;
        bool times100;
        BigInteger expected;
    };
    // The cut comes before the scaling: "12.5" becomes 12 and then 1200, not 1250. Without the cut
    // the text is no integer and gives 0, as do "abc" and the empty text; bad input is not
    // reported by an exception.
    const Case cases[] = {
        {"12.5", false, false, 0},  // does not parse as an integer
        {"12.5", true, true, 1200},
        {"12.5", true, false, 12},
        {" -42 ", false, false, -42},
        {"+7", false, true, 700},
        {"0089", false, false, 89},  // leading zeros are decimal, not octal
        {"abc", false, true, 0},
        {"", true, true, 0},
        {"123456789012345678901234567890", false, true, Big("12345678901234567890123456789000")},
    };
    for (const auto& c : cases) EXPECT_EQ(BigNumExtension::GetPowByString(c.text, c.cut, c.times100), c.expected) << c.text;
    // Leaving out the third argument scales by 100 as well.
    EXPECT_EQ(BigNumExtension::GetPowByString("15", true), 1500);
}

TEST_F(BigNumTest, Digits) {
    EXPECT_EQ(BigNumExtension::GetDigit(5), 0);
    EXPECT_EQ(BigNumExtension::GetDigit(999), 0);
    // The result is the number of digits less three, but not below 0: five digits give 2, and the
    // 21 digits of the last case give 18.
    EXPECT_EQ(BigNumExtension::GetDigit(12345), 2);
    EXPECT_EQ(BigNumExtension::GetDigit(Big("100000000000000000000")), 18);
}

TEST_F(BigNumTest, ProductsWithPrintedFactors) {
    struct Case {
        const char* name;
        BigInteger got;
        BigInteger expected;
    };
    // The factor counts as its printed decimal text, not its binary value: 0.1f is taken as 0.1,
    // so 12345 gives 1234.5, truncated to 1234. A factor that prints as 0.00 therefore wipes out
    // even a large amount. MulityWithTest differs in raising a zero product to 1.
    const Case cases[] = {
        {"by 0", BigNumExtension::MulityWithFloat(BigInteger(12345), 0.0f), 0},
        {"by -2", BigNumExtension::MulityWithFloat(BigInteger(12345), -2.0f), -24690},
        {"by 0.1 (float, printed 0.1)", BigNumExtension::MulityWithFloat(BigInteger(12345), 0.1f), 1234},
        {"by 1.5", BigNumExtension::MulityWithFloat(BigInteger(1000), 1.5f), 1500},
        {"by 1e7 (printed with an exponent, re-printed fixed)", BigNumExtension::MulityWithFloat(BigInteger(3), 10000000.0f), 30000000},
        {"tiny factor prints 0.00", BigNumExtension::MulityWithFloat(BigInteger(1000000), 0.00001f), 0},
        {"double keeps 15 digits", BigNumExtension::MulityWithFloat(BigInteger(1000000), 0.123456789012345), 123456},
        {"NaN gives 0", BigNumExtension::MulityWithFloat(BigInteger(100), std::numeric_limits<float>::quiet_NaN()), 0},
        {"big amount", BigNumExtension::MulityWithFloat(Big("100000000000000000000000000"), 2.5f), Big("250000000000000000000000000")},
        {"test product", BigNumExtension::MulityWithTest(BigInteger(1000), 0.5f), 500},
        {"test product zero becomes one", BigNumExtension::MulityWithTest(BigInteger(1), 0.5f), 1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
    // Infinity counts as the largest finite float, positive also for minus infinity.
    const BigInteger inf = BigNumExtension::MulityWithFloat(BigInteger(1), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(inf, BigNumExtension::MulityWithFloat(BigInteger(1), FLT_MAX));
    EXPECT_GT(inf, 0);
}

TEST_F(BigNumTest, Quotients) {
    EXPECT_FLOAT_EQ(BigNumExtension::Division(BigInteger(500), BigInteger(500)), 1.0f);
    // The expected values follow 100 / q, where q is 100 * divisor / dividend, truncated. For 3 /
    // 1, q is 33 and the result about 3.03, not 3; for 1 / 4, q is 400 and the result exactly
    // 0.25.
    EXPECT_FLOAT_EQ(BigNumExtension::Division(BigInteger(3), BigInteger(1)), 100.0f / 33.0f);  // the truncated quotient counts
    EXPECT_EQ(BigNumExtension::Division(BigInteger(0), BigInteger(7)), 0.0f);
    // A zero divisor gives 0 here, unlike the float overload below, which throws for divisors it
    // cannot use.
    EXPECT_EQ(BigNumExtension::Division(BigInteger(7), BigInteger(0)), 0.0f);
    EXPECT_FLOAT_EQ(BigNumExtension::Division(BigInteger(1), BigInteger(4)), 0.25f);
    EXPECT_FLOAT_EQ(BigNumExtension::Division(BigInteger(-3), BigInteger(1)), -100.0f / 33.0f);
    // A seven-digit quotient keeps all seven digits when the sign is negative too.
    EXPECT_FLOAT_EQ(BigNumExtension::Division(BigInteger(-1), BigInteger(12345)), -100.0f / 1234500.0f);
    EXPECT_FLOAT_EQ(BigNumExtension::Division(BigInteger(1), BigInteger(-12345)), -100.0f / 1234500.0f);
    // Outside the 100 / quotient rule: the plain quotient, never infinity.
    EXPECT_FLOAT_EQ(BigNumExtension::Division(BigInteger(100000), BigInteger(1)), 100000.0f);
    EXPECT_FLOAT_EQ(BigNumExtension::Division(BigInteger(1), BigInteger(1000000000)), 1e-9f);
    // Both operands lie far beyond the range of float, yet their quotient is small; converting
    // each to float first would lose it.
    EXPECT_FLOAT_EQ(BigNumExtension::Division(Big("1" + std::string(200, '0')), Big("4" + std::string(195, '0'))), 25000.0f);

    EXPECT_EQ(BigNumExtension::Division(BigInteger(1000), 2.0f), 500);
    EXPECT_EQ(BigNumExtension::Division(BigInteger(1000), 0.5f), 2000);
    // 0.001 is not zero and still throws, so callers cannot rely on a zero check alone.
    EXPECT_THROW(BigNumExtension::Division(BigInteger(1000), 0.001f), std::domain_error);
    EXPECT_THROW(BigNumExtension::Division(BigInteger(1000), std::numeric_limits<float>::quiet_NaN()), std::domain_error);
}

TEST_F(BigNumTest, Powers) {
    EXPECT_EQ(BigNumExtension::Pow(BigInteger(12300), 1.0f), 12300);  // 123.00 ^ 1
    EXPECT_EQ(BigNumExtension::Pow(BigInteger(4200), 1.0f), 4200);    // keeps the 2 of 42
    // Base and result are both in hundredths while the exponent is a plain number: 1000 is 10.00,
    // and its square 100.00 is stored as 10000.
    EXPECT_EQ(BigNumExtension::Pow(BigInteger(1000), 2.0f), 10000);   // 10 ^ 2 = 100
    EXPECT_EQ(BigNumExtension::Pow(BigInteger(-4200), 1.0f), -4200);
    // 12345.00 ^ 2 keeps three digits: 1.23^2 = 1.5129 -> 1.512900 * 10^8.
    EXPECT_EQ(BigNumExtension::Pow(BigInteger(1234500), 2.0f), Big("15129000000"));
    // A power out of range is reported by an exception, not clamped to a limit or to zero.
    EXPECT_THROW(BigNumExtension::Pow(BigInteger(100000), -1.0f), std::out_of_range);
    EXPECT_THROW(BigNumExtension::Pow(BigInteger(100000), 1e9f), std::out_of_range);
}

TEST_F(BigNumTest, DisplayTexts) {
    struct Case {
        BigInteger amount;
        const char* text;
    };
    // Three significant digits are kept and the rest is cut, not rounded: 99999 is 999.99 and
    // shows as "999". Whole amounts below the first unit lose their decimals (100 gives "1"), but
    // amounts with a unit keep them (100000 gives "1.00K").
    const Case cases[] = {
        {0, "0"},
        {5, "0.05"},
        {50, "0.50"},
        {150, "1.50"},
        {100, "1"},
        {1000, "10"},
        {1234, "12.3"},
        {12345, "123"},
        {99999, "999"},
        {123456, "1.23K"},
        {100000, "1.00K"},
        {12345678, "123K"},
        {1234567800, "12.3M"},
        {Big("123456789012"), "1.23B"},
        {Big("100000000000000000"), "1.00B"},  // past the last unit: the last unit
        {-123456, "-1.23K"},
        {-5, "-0.05"},
    };
    for (const auto& c : cases) EXPECT_EQ(BigNumExtension::BigToString(c.amount), c.text) << c.amount;
}

TEST_F(BigNumTest, DisplayWithoutATableWarns) {
    // SetUp has installed a table, so it must be removed first to reach the unconfigured state.
    BigNumExtension::ResetBigNumSymbol();
    Engine::LogCapture capture;
    EXPECT_EQ(BigNumExtension::BigToString(12345), "");
    const auto warnings = capture.Lines(Engine::LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    // Compared by its ending because the log line carries a prefix that closes with a bracket.
    EXPECT_TRUE(warnings[0].ends_with("]大数据表未配置")) << warnings[0];
}

TEST_F(BigNumTest, BadTablesAreRejected) {
    EXPECT_THROW(BigNumExtension::SetBigNumSymbol({}), std::invalid_argument);
    EXPECT_THROW(BigNumExtension::SetBigNumSymbol({{0, "K"}}), std::invalid_argument);
    // A rejected table is refused before anything is replaced, so a failed call leaves the display
    // working as before.
    EXPECT_EQ(BigNumExtension::BigToString(123456), "1.23K");  // the previous table stays
    // A width of 4 (units of ten thousand).
    BigNumExtension::SetBigNumSymbol({{4, "万"}, {8, "亿"}});
    // The amount is 12345678.00, or 1234.5678 units of ten thousand. With units four powers apart,
    // up to four whole digits stand before the next unit takes over, where the K, M, B table has
    // at most three.
    EXPECT_EQ(BigNumExtension::BigToString(Big("1234567800")), "1234万");
    EXPECT_EQ(BigNumExtension::BigToString(Big("12345678900")), "1.23亿");
}

TEST_F(BigNumTest, OfflineGain) {
    struct Case {
        const char* name;
        int start, end;
        int rate;
        std::vector<OfflineAdd> windows;
        BigInteger expected;
        bool warns;
    };
    // The base is rate * (end - start), and a window adds overlap * rate * bonus / 10000, so 10000
    // doubles the gain while it lasts. For {50, 150} the overlap is 50, adding 500 to 1000. The
    // extras are summed before the cut: 0.3333 twice is 0.6666 and adds 0, while 3 * 0.3334 is
    // 1.0002 and adds 1.
    const Case cases[] = {
        {"no windows", 0, 100, 10, {}, 1000, false},
        {"half overlap at full bonus", 0, 100, 10, {{50, 150, 10000}}, 1500, false},
        {"window inside", 0, 100, 10, {{20, 30, 5000}}, 1050, false},
        {"window before the span", 100, 200, 10, {{0, 100, 10000}}, 1000, false},
        {"window after the span", 0, 100, 10, {{100, 200, 10000}}, 1000, false},
        {"empty window skipped with a warning", 0, 100, 10, {{50, 50, 10000}}, 1000, true},
        {"two windows, extra truncated once", 0, 10, 1, {{0, 1, 3333}, {1, 2, 3333}}, 10, false},
        {"extra summed before truncation", 0, 10, 1, {{0, 3, 3334}}, 11, false},
    };
    for (const auto& c : cases) {
        // Created anew per case, so a warning from one case cannot count for the next.
        Engine::LogCapture capture;
        EXPECT_EQ(BigNumExtension::OfflineGain(c.start, c.end, BigInteger(c.rate), c.windows), c.expected) << c.name;
        EXPECT_EQ(capture.Contains("离线增量收益结束时间不能小于开始时间"), c.warns) << c.name;
    }
}

TEST_F(BigNumTest, DecimalArithmetic) {
    // Exact comparison is intended: in binary doubles 0.1 * 3 gives 0.30000000000000004 and 0.3 -
    // 0.1 falls just short of 0.2, so these checks fail if the helpers use plain double
    // arithmetic.
    EXPECT_EQ(BigNumExtension::MultiplyFloat(0.1, 3), 0.3);
    EXPECT_EQ(BigNumExtension::ReductDouble(0.3, 0.1), 0.2);
    EXPECT_EQ(BigNumExtension::MultiplyFloat(-1.5, 2), -3.0);
    EXPECT_EQ(BigNumExtension::ReductDouble(1e20, 1), 1e20 - 1);
    EXPECT_EQ(BigNumExtension::MultiplyFloat(0, 5), 0.0);
    // Infinity and NaN have no decimal form, and both are refused with an exception instead of
    // being passed on into the result.
    EXPECT_THROW(BigNumExtension::MultiplyFloat(std::numeric_limits<double>::infinity(), 1), std::overflow_error);
    EXPECT_THROW(BigNumExtension::ReductDouble(1, std::numeric_limits<double>::quiet_NaN()), std::overflow_error);
}

}  // namespace
}  // namespace GameFramework
