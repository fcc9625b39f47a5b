#pragma once
// Number texts under the phone runtime's numeric format strings, invariant culture
// ("." for the point, "," between groups of three, "-" and "+" signs, "%", "‰").
//
// A format that is one ASCII letter with an optional precision of up to two digits
// is a standard format:
//   D (integers: minimum digits), X/x (integers: hexadecimal of the value's own
//   width), F (fixed, default 2 decimals), N (fixed with groups), P (times 100 with
//   groups and " %"), E/e (one digit, decimals, exponent of at least three digits,
//   default 6 decimals), G/g (general: precision significant digits, default 15 for
//   a double and 7 for a float), R/r (the shortest general text that reads back as
//   the same value). Any other letter, D or X for a floating value, or more than two
//   precision digits raise std::invalid_argument "Format specifier was invalid.".
// Anything else is a custom format: "0" (a digit or zero), "#" (a digit if there is
// one), "." (the point), "," (groups between digit placeholders; right before the
// point or the end it divides by 1000), "%" (times 100), "‰" (times 1000),
// "E0"/"E+0"/"E-0" (exponent, as many digits as zeros), '...' and "..." (literal
// text), "\c" (the character c), and up to three sections split by ";": for
// positive values (all values when alone), for negative values (written without
// an added minus; empty means the first), for zero. A value that rounds to zero in
// its section takes the zero section (the first when there is none).
//
// Rounding: a value exactly half-way between two results rounds away from zero.
// Standard formats decide on the exact decimal value of the double, so F2 of 0.125
// (exactly representable) gives 0.13, while 2.675, stored as 2.67499999999999982236…,
// gives 2.67 under F2. Custom formats, as the runtime does, first take a double to
// 15 significant digits (a float to 7) and round those digits: "0.00" of 2.675
// reads 2.67500000000000 and gives 2.68. A negative floating value that rounds to
// zero and stays in the first section keeps its minus ("0.00" of -0.001 gives
// -0.00, as F2 does); one that moves to another section prints as zero; an integer
// never prints a negative zero.
#include <cstdint>
#include <string>
#include <string_view>

namespace GameFramework {
namespace NumberFormat {

// An integer given as its 64 bits, signed or not, of byteSize bytes (for "X").
void AppendInteger(std::string& out, uint64_t bits, bool isSigned, int byteSize, std::string_view format);
// A double, or a float widened to double (isSingle).
void AppendFloating(std::string& out, double value, bool isSingle, std::string_view format);

// General format with `digits` significant digits (1 to 300): fixed notation unless
// the exponent is below -4 or not below `digits`, trailing zeros removed, at least
// two exponent digits ("1E+15", "1.5E-05"); NaN, Infinity and -Infinity by name.
void AppendGeneral(std::string& out, double value, int digits, char exponentLetter = 'E');

}  // namespace NumberFormat
}  // namespace GameFramework
