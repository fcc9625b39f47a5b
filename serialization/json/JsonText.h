#pragma once
// Text pieces shared by the JSON reader and writer: number texts in the invariant
// culture, text escapes, and trimming of ASCII and Unicode white space.
#include <cstdint>
#include <string>
#include <string_view>

namespace GameFramework::JsonText {

// A number text: optional sign, digits with an optional point and fraction (or a
// point and a fraction), optional exponent; white space around it is allowed.
// Throws std::invalid_argument for anything else and std::overflow_error for a
// value beyond the double range.
double ParseDouble(std::string_view text);
// The double rounded to single precision; beyond the single range it becomes an
// infinity of its sign (a plain cast would be undefined there).
float ToSingle(double v);
// Decimal integers with an optional sign and white space around them. Throws
// std::invalid_argument for a text that is not an integer (2.5, 1E+15) and
// std::overflow_error for one beyond the range.
int32_t ParseInt32(std::string_view text);
int64_t ParseInt64(std::string_view text);
// True when the text (white space around it allowed) is a plain decimal integer.
bool IsIntegerText(std::string_view text);
// True when a number text has at most 15 significant digits, so the double read
// from it writes back (15 digits) as the same number.
bool FitsNumberText(std::string_view text);

// Number texts: integers in decimal, floats in general format with 7 and doubles
// with 15 significant digits.
void AppendNumber(std::string& out, int32_t v);
void AppendNumber(std::string& out, int64_t v);
void AppendNumber(std::string& out, float v);
void AppendNumber(std::string& out, double v);
// Number texts that read back to the same value: the general format with 7 (float)
// or 15 (double) significant digits when that text reads back the same, else with
// the fewest more digits that do (at most 9 and 17).
void AppendRoundTrip(std::string& out, float v);
void AppendRoundTrip(std::string& out, double v);

// A double quote, the text with '"', '\\' and control characters escaped, a double
// quote. Other characters are copied byte for byte.
void AppendQuoted(std::string& out, std::string_view text);

// The text without white space at either end (ASCII and Unicode white space).
std::string_view Trim(std::string_view text);

// Whether the ASCII-lower-cased text equals the lower-case word.
bool EqualsLower(std::string_view text, std::string_view lowerWord);

}  // namespace GameFramework::JsonText
