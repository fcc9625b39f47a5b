#include "core/base/ObjectText.h"

#include <charconv>

namespace GameFramework {

void AppendGeneral(std::string& out, double v, int digits) {
    if (std::isnan(v)) {
        out.append("NaN");
        return;
    }
    if (std::isinf(v)) {
        out.append(v < 0 ? "-Infinity" : "Infinity");
        return;
    }
    // General format: fixed notation unless the exponent is below -4 or not below
    // the precision, trailing zeros removed, at least two exponent digits ("1E+15",
    // "1.5E-05"). to_chars never looks at the process locale.
    char buf[512];
    if (digits < 1) digits = 1;
    if (digits > 300) digits = 300;
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
    if (res.ec != std::errc()) return;
    for (char* p = buf; p != res.ptr; ++p)
        if (*p == 'e') *p = 'E';
    out.append(buf, static_cast<size_t>(res.ptr - buf));
}

}  // namespace GameFramework
