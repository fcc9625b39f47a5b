#pragma once
// Reading number texts the way the phone runtime's double parser reads them under
// the invariant culture (and "en-US", whose number symbols are the same): optional
// white space (tab, line feed, vertical tab, form feed, carriage return, space)
// around the number, an optional leading "+" or "-", digits whose integer part may
// hold "," group separators anywhere after its first digit ("1,000", "1,0,0"), an
// optional "." with fraction digits (".5" and "5." are numbers, "." is not), and an
// optional exponent: "e" or "E", an optional sign and at least one digit.
//
//   NumberParse::ParseDouble(" -1,234.5e2 ")   // -123450
//   NumberParse::ParseDouble("1e400")          // +infinity, as the runtime reads it
//
// The value is the double nearest the decimal value; a value beyond the double range
// reads as infinity of its sign, one below the smallest step as zero of its sign.
// Named symbols ("Infinity", "NaN") are not numbers here.
#include <string_view>

namespace GameFramework {
namespace NumberParse {

// Throws std::invalid_argument "Input string was not in a correct format." for any
// other text (the empty text included).
double ParseDouble(std::string_view text);

}  // namespace NumberParse
}  // namespace GameFramework
