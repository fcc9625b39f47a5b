#include "core/base/ObjectText.h"

#include <charconv>

#include "core/base/NumberFormat.h"

namespace GameFramework {

namespace {

// The general format from the shortest text that reads back as v, when that text
// has at most the digits asked for: it is then the value rounded to those digits
// with no tie to break (for a normal double and at most 15 digits, half a unit in
// the last place of v is less than half a unit in the last asked-for digit), so
// only the layout is left to choose. False when the shortest text is longer.
bool AppendGeneralFromShortest(std::string& out, double v, int digits) {
    if (digits > 15 || (v != 0.0 && !std::isnormal(v))) return false;
    char sci[32];
    const auto res = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific);
    if (res.ec != std::errc()) return false;
    // sci is [-]d[.ddd]e(+|-)XX
    const char* p = sci;
    const bool negative = *p == '-';
    if (negative) ++p;
    char mantissa[20];
    int count = 0;
    for (; p != res.ptr && *p != 'e'; ++p)
        if (*p != '.') mantissa[count++] = *p;
    if (count > digits || p == res.ptr) return false;
    const char* exponentText = p + 1;
    int exponent = 0;
    std::from_chars(exponentText + (*exponentText == '+' ? 1 : 0), res.ptr, exponent);
    if (exponent < -4 || exponent >= digits) {
        // Exponent form: the same text with an upper-case E.
        for (char* q = sci; q != res.ptr; ++q)
            if (*q == 'e') *q = 'E';
        out.append(sci, static_cast<size_t>(res.ptr - sci));
        return true;
    }
    if (negative) out.push_back('-');
    if (exponent < 0) {
        out.append("0.", 2);
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out.append(mantissa, static_cast<size_t>(count));
        return true;
    }
    const int whole = exponent + 1;
    if (count <= whole) {
        out.append(mantissa, static_cast<size_t>(count));
        out.append(static_cast<size_t>(whole - count), '0');
        return true;
    }
    out.append(mantissa, static_cast<size_t>(whole));
    out.push_back('.');
    out.append(mantissa + whole, static_cast<size_t>(count - whole));
    return true;
}

}  // namespace

void AppendGeneral(std::string& out, double v, int digits) {
    if (AppendGeneralFromShortest(out, v, digits)) return;
    NumberFormat::AppendGeneral(out, v, digits);
}

}  // namespace GameFramework
