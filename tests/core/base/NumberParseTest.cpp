// Number texts read as the runtime's double parser reads them (invariant culture).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "core/base/NumberParse.h"

namespace NumberParseTests {
namespace {

using GameFramework::NumberParse::ParseDouble;

// Values are compared with EXPECT_EQ, an exact comparison, so a result one bit away from the
// nearest double fails. That holds for the fractions too: the text 0.1 must give the very double
// the compiler makes of the literal 0.1.
TEST(NumberParse, ReadsTheRuntimesNumberForms) {
    struct Case {
        const char* text;
        double value;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // A comma is dropped wherever it stands after the first digit, with no check of group size:
    // "12,34" gives 1234 and "1,,2" gives 12. Out-of-range texts return a value instead of
    // throwing. The text ending in 7e308 is the largest finite double, while the one ending in
    // 9e308 lies past the rounding midpoint above it and becomes infinity.
    const Case cases[] = {
        {"0", 0},
        {"42", 42},
        {"-42", -42},
        {"+42", 42},
        {"1700000000", 1700000000},
        {"1700000000.25", 1700000000.25},
        {" \t\r\n\v\f12.5 \t\r\n\v\f", 12.5},
        {".5", 0.5},
        {"5.", 5},
        {"-.5", -0.5},
        {"007", 7},
        // Group separators anywhere in the integer part after its first digit.
        {"1,000", 1000},
        {"1,700,000,000", 1700000000},
        {"1,0,0", 100},
        {"12,34", 1234},
        {"1,", 1},
        {"1,,2", 12},
        {"1,.5", 1.5},
        {"-1,234.5", -1234.5},
        // Exponents.
        {"1e3", 1000},
        {"1E3", 1000},
        {"1e+3", 1000},
        {"25e-1", 2.5},
        {"-1,234.5e2", -123450},
        {".5e1", 5},
        {"5.e1", 50},
        {"1e0000000000000000000003", 1000},
        // Nearest double, the range's ends, overflow and underflow.
        {"0.1", 0.1},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"4.9e-324", std::numeric_limits<double>::denorm_min()},
        {"1e400", inf},
        {"-1e400", -inf},
        {"1.7976931348623159e308", inf},
        {"179,769,313,486,231,590,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,"
         "000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,"
         "000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,"
         "000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000",
         inf},
        {"1e-400", 0},
        {"0.0000001e-320", 0},
        {"1e99999999999999999999", inf},
        {"0e99999999999999999999", 0},
    };
    for (const Case& c : cases) {
        // The cases share one assertion, so the trace is what names the failing text.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseDouble(c.text), c.value);
    }
    // Minus zero equals zero under EXPECT_EQ, so the sign of a zero result has to be read from its
    // sign bit.
    EXPECT_TRUE(std::signbit(ParseDouble("-1e-400")));
    EXPECT_TRUE(std::signbit(ParseDouble("-0")));
    EXPECT_FALSE(std::signbit(ParseDouble("1e-400")));
}

TEST(NumberParse, RefusesEveryOtherText) {
    // Many of these differ by one character from an accepted text: "1,.5" is read, "1.,5" is not.
    // An octal escape ends after three digits, so the 1 closing "\302\2401" is a digit of its own.
    const char* const texts[] = {
        "",       " ",      ".",      "-",      "+",      "+-1",    "--1",    "- 1",    "1 2",    ",1",
        "-,1",    "1.,5",   "1.5,0",  "1.2.3",  "1e",     "1e+",    "1e-",    "e5",     ".e5",    "1e5.5",
        "1e,5",   "0x10",   "1_000",  "1f",     "1d",     "12a",    "a12",    "Infinity", "-Infinity", "NaN",
        "inf",    "nan",    "1 000",  "(1)",    "1-",     "1+",     "\302\2401", "$1",  "1%",     "١",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        try {
            // The result is dropped, since reaching the next line already means the text was
            // accepted.
            ParseDouble(text);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            // The wording is part of the contract, which is why the exception is caught here and
            // not just expected by type.
            EXPECT_STREQ(e.what(), "Input string was not in a correct format.");
        }
    }
    // A text with a zero byte inside is not a number either.
    EXPECT_THROW(ParseDouble(std::string("1\0", 2)), std::invalid_argument);
}

}  // namespace
}  // namespace NumberParseTests
