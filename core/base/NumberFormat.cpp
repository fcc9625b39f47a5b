#include "core/base/NumberFormat.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace GameFramework {
namespace NumberFormat {
namespace {

const char kBadSpecifier[] = "Format specifier was invalid.";

// A number as decimal digits: value = 0.d[0]d[1]...d[count-1] x 10^scale, without
// leading or trailing zeros (count 0 is zero, with scale 0).
struct Digits {
    // 309 integer digits and 101 decimals of a fixed text, or 301 significant digits.
    static constexpr int kCapacity = 512;
    char d[kCapacity];
    int count = 0;
    int scale = 0;
    bool negative = false;
    bool floating = false;  // a floating value keeps its sign when it rounds to zero
};

void TrimTrailingZeros(Digits& n) {
    while (n.count > 0 && n.d[n.count - 1] == '0') --n.count;
    if (n.count == 0) n.scale = 0;
}

// Reads an unsigned to_chars text ("123.45", "0.0012", "1.25e+02").
void ReadDigits(Digits& n, const char* s, const char* end) {
    n.count = 0;
    int beforePoint = 0;
    bool afterPoint = false;
    int leadingZeros = 0;
    int exponent = 0;
    for (const char* p = s; p != end; ++p) {
        const char c = *p;
        if (c == '.') {
            afterPoint = true;
        } else if (c == 'e') {
            std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
            break;
        } else {
            if (!afterPoint) ++beforePoint;
            if (n.count == 0 && c == '0') {
                ++leadingZeros;
            } else if (n.count < Digits::kCapacity) {
                n.d[n.count++] = c;
            }
        }
    }
    n.scale = beforePoint - leadingZeros + exponent;
    TrimTrailingZeros(n);
}

// Cuts the digits to the first `pos` (pos may lie outside them), rounding up when
// the first digit cut off is 5 or more.
void RoundDigits(Digits& n, int pos) {
    int i = std::clamp(pos, 0, n.count);
    if (i == pos && i < n.count && n.d[i] >= '5') {
        while (i > 0 && n.d[i - 1] == '9') --i;
        if (i > 0) {
            ++n.d[i - 1];
        } else {
            ++n.scale;
            n.d[0] = '1';
            i = 1;
        }
    } else {
        while (i > 0 && n.d[i - 1] == '0') --i;
    }
    n.count = i;
    if (i == 0) {
        n.scale = 0;
        if (!n.floating) n.negative = false;
    }
}

// a (finite, > 0) as m * 2^e with m odd.
struct Binary {
    uint64_t m;
    int e;
};

Binary Decompose(double a) {
    const uint64_t bits = std::bit_cast<uint64_t>(a);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    uint64_t m = bits & ((uint64_t{1} << 52) - 1);
    int e = -1074;
    if (biased != 0) {
        m |= uint64_t{1} << 52;
        e = biased - 1075;
    }
    const int zeros = std::countr_zero(m);
    return {m >> zeros, e + zeros};
}

// True when a (finite, > 0) lies exactly half-way between two multiples of
// 10^-decimals. With a = m * 2^e and m odd that is e == -(decimals + 1) for
// decimals >= 0, and e == k - 1 with m divisible by 5^k for decimals = -k < 0.
bool IsDecimalMidpoint(double a, int decimals) {
    const Binary b = Decompose(a);
    if (decimals >= 0) return b.e == -(decimals + 1);
    const int k = -decimals;
    if (k > 22 || b.e != k - 1) return false;  // 5^23 exceeds any 53-bit m
    uint64_t five = 1;
    for (int j = 0; j < k; ++j) five *= 5;
    return b.m % five == 0;
}

// False when a (finite, > 0) cannot lie half-way at `significant` digits: a
// midpoint has significant + 1 digits, the last a 5. For e < 0 the exact value has
// the digits of m * 5^-e, more than 0.69 * -e of them; for e >= 0, m must be a
// multiple of 5.
bool MayBeSignificantMidpoint(double a, int significant) {
    const Binary b = Decompose(a);
    if (b.e < 0) return -b.e * 69 <= (significant + 1) * 100;
    return b.m % 5 == 0;
}

// |v| rounded to `decimals` decimals.
void FixedDigits(Digits& n, double v, int decimals) {
    const double a = std::fabs(v);
    char buf[Digits::kCapacity];
    if (a != 0 && IsDecimalMidpoint(a, decimals)) {
        // Exact with one more decimal (the 5); round that 5 away from zero.
        const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, decimals + 1);
        ReadDigits(n, buf, r.ptr);
        RoundDigits(n, n.scale + decimals);
    } else {
        const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, decimals);
        ReadDigits(n, buf, r.ptr);
    }
}

// |v| rounded to `significant` digits (1 or more).
void SignificantDigits(Digits& n, double v, int significant) {
    const double a = std::fabs(v);
    char buf[Digits::kCapacity];
    auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, significant - 1);
    ReadDigits(n, buf, r.ptr);
    if (a != 0 && IsDecimalMidpoint(a, significant - n.scale)) {
        r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, significant);
        ReadDigits(n, buf, r.ptr);
        RoundDigits(n, significant);
    }
}

void IntegerDigits(Digits& n, uint64_t magnitude, bool negative) {
    const auto r = std::to_chars(n.d, n.d + Digits::kCapacity, magnitude);
    n.count = static_cast<int>(r.ptr - n.d);
    n.scale = n.count;
    n.negative = negative;
    n.floating = false;
    if (magnitude == 0) n.count = 0;
    TrimTrailingZeros(n);
}

char DigitAt(const Digits& n, int index) { return index >= 0 && index < n.count ? n.d[index] : '0'; }

void AppendExponent(std::string& out, char letter, int exponent, int minDigits, bool plusSign) {
    out.push_back(letter);
    if (exponent < 0) {
        out.push_back('-');
    } else if (plusSign) {
        out.push_back('+');
    }
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, exponent < 0 ? -exponent : exponent);
    const int len = static_cast<int>(r.ptr - buf);
    if (len < minDigits) out.append(static_cast<size_t>(minDigits - len), '0');
    out.append(buf, static_cast<size_t>(len));
}

// Fixed notation with `decimals` decimals, "," between groups when asked.
void WriteFixed(std::string& out, const Digits& n, int decimals, bool grouped) {
    if (n.negative) out.push_back('-');
    if (n.scale <= 0) {
        out.push_back('0');
    } else {
        for (int k = 0; k < n.scale; ++k) {
            out.push_back(DigitAt(n, k));
            const int left = n.scale - 1 - k;
            if (grouped && left > 0 && left % 3 == 0) out.push_back(',');
        }
    }
    if (decimals > 0) {
        out.push_back('.');
        for (int k = 0; k < decimals; ++k) out.push_back(DigitAt(n, n.scale + k));
    }
}

// "d.ddd" with `decimals` decimals, then the exponent with a sign and three digits.
void WriteScientific(std::string& out, const Digits& n, int decimals, char letter) {
    if (n.negative) out.push_back('-');
    out.push_back(DigitAt(n, 0));
    if (decimals > 0) {
        out.push_back('.');
        for (int k = 1; k <= decimals; ++k) out.push_back(DigitAt(n, k));
    }
    AppendExponent(out, letter, n.count == 0 ? 0 : n.scale - 1, 3, true);
}

// General layout of digits already cut to `precision` significant digits.
void WriteGeneral(std::string& out, const Digits& n, int precision, char letter) {
    if (n.negative) out.push_back('-');
    if (n.count == 0) {
        out.push_back('0');
        return;
    }
    const int exponent = n.scale - 1;
    if (exponent > -5 && exponent < precision) {
        if (n.scale <= 0) {
            out.append("0.");
            out.append(static_cast<size_t>(-n.scale), '0');
            out.append(n.d, static_cast<size_t>(n.count));
            return;
        }
        for (int k = 0; k < n.scale; ++k) out.push_back(DigitAt(n, k));
        if (n.count > n.scale) {
            out.push_back('.');
            out.append(n.d + n.scale, static_cast<size_t>(n.count - n.scale));
        }
        return;
    }
    out.push_back(n.d[0]);
    if (n.count > 1) {
        out.push_back('.');
        out.append(n.d + 1, static_cast<size_t>(n.count - 1));
    }
    AppendExponent(out, letter, exponent, 2, true);
}

bool AppendNonFinite(std::string& out, double v) {
    if (std::isnan(v)) {
        out.append("NaN");
    } else if (std::isinf(v)) {
        out.append(v < 0 ? "-Infinity" : "Infinity");
    } else {
        return false;
    }
    return true;
}

// ---- standard formats ----

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A letter followed by nothing but digits.
bool IsStandard(std::string_view format) {
    if (format.empty() || !IsAsciiLetter(format[0])) return false;
    for (size_t i = 1; i < format.size(); ++i)
        if (format[i] < '0' || format[i] > '9') return false;
    return true;
}

struct StandardSpec {
    char letter;
    int precision;  // -1 when absent
};

StandardSpec ParseStandard(std::string_view format) {
    if (format.size() > 3) throw std::invalid_argument(kBadSpecifier);
    int precision = -1;
    if (format.size() > 1) {
        precision = 0;
        for (size_t i = 1; i < format.size(); ++i) precision = precision * 10 + (format[i] - '0');
    }
    return {format[0], precision};
}

void AppendMinimumDigits(std::string& out, const char* digits, size_t n, int minimum) {
    if (minimum > 0 && static_cast<size_t>(minimum) > n) out.append(static_cast<size_t>(minimum) - n, '0');
    out.append(digits, n);
}

// F, N and P from digits already rounded (P: already times 100).
void WriteFixedKind(std::string& out, const Digits& n, char kind, int decimals) {
    WriteFixed(out, n, decimals, kind != 'F');
    if (kind == 'P') out.append(" %");
}

// ---- custom formats ----

const char kPerMille[] = "\xE2\x80\xB0";  // U+2030 in UTF-8

bool PerMilleAt(std::string_view f, size_t i) { return f.compare(i, 3, kPerMille) == 0; }

// An exponent placeholder follows at i: "0", "+0" or "-0".
bool ExponentFollows(std::string_view f, size_t i) {
    if (i < f.size() && f[i] == '0') return true;
    return i + 1 < f.size() && (f[i] == '+' || f[i] == '-') && f[i + 1] == '0';
}

// Start of section 0 (positive), 1 (negative) or 2 (zero); an absent or empty
// section gives the first one.
size_t FindSection(std::string_view f, int section) {
    if (section == 0) return 0;
    size_t i = 0;
    while (i < f.size()) {
        const char c = f[i++];
        if (c == '\'' || c == '"') {
            while (i < f.size() && f[i++] != c) {
            }
        } else if (c == '\\') {
            if (i < f.size()) ++i;
        } else if (c == ';') {
            if (--section != 0) continue;
            return i < f.size() && f[i] != ';' ? i : 0;
        }
    }
    return 0;
}

// What one section asks for. Digit positions count the placeholders from the left.
struct Section {
    int digitCount = 0;      // "0" and "#" placeholders
    int decimalPos = -1;     // placeholders before the point
    int firstZero = INT_MAX; // placeholders before the first "0"
    int lastZero = 0;        // placeholders up to and including the last "0"
    bool scientific = false;
    bool grouped = false;
    int scaleAdjust = 0;     // powers of ten: +2 per "%", +3 per "‰", -3 per scaling ","
};

Section ScanSection(std::string_view f, size_t i) {
    Section s;
    int commaPos = -1;  // placeholders before the last run of commas
    int commaRun = 0;
    while (i < f.size() && f[i] != ';') {
        const char c = f[i++];
        switch (c) {
            case '#':
                ++s.digitCount;
                break;
            case '0':
                if (s.firstZero == INT_MAX) s.firstZero = s.digitCount;
                s.lastZero = ++s.digitCount;
                break;
            case '.':
                if (s.decimalPos < 0) s.decimalPos = s.digitCount;
                break;
            case ',':
                if (s.digitCount > 0 && s.decimalPos < 0) {
                    if (commaPos == s.digitCount) {
                        ++commaRun;
                    } else {
                        if (commaPos >= 0) s.grouped = true;
                        commaPos = s.digitCount;
                        commaRun = 1;
                    }
                }
                break;
            case '%':
                s.scaleAdjust += 2;
                break;
            case '\'':
            case '"':
                while (i < f.size() && f[i++] != c) {
                }
                break;
            case '\\':
                if (i < f.size()) ++i;
                break;
            case 'E':
            case 'e':
                if (ExponentFollows(f, i)) {
                    if (f[i] != '0') ++i;
                    while (i < f.size() && f[i] == '0') ++i;
                    s.scientific = true;
                }
                break;
            default:
                if (PerMilleAt(f, i - 1)) {
                    s.scaleAdjust += 3;
                    i += 2;
                }
                break;
        }
    }
    if (s.decimalPos < 0) s.decimalPos = s.digitCount;
    if (commaPos >= 0) {
        // Commas right before the point (or the end) divide by 1000 each; any other
        // comma between placeholders asks for groups.
        if (commaPos == s.decimalPos) {
            s.scaleAdjust -= 3 * commaRun;
        } else {
            s.grouped = true;
        }
    }
    return s;
}

void ApplyCustom(std::string& out, Digits& n, std::string_view f) {
    size_t section = FindSection(f, n.count == 0 ? 2 : n.negative ? 1 : 0);
    Section s;
    for (;;) {
        s = ScanSection(f, section);
        if (n.count != 0) {
            n.scale += s.scaleAdjust;
            RoundDigits(n, s.scientific ? s.digitCount : n.scale + s.digitCount - s.decimalPos);
            if (n.count == 0) {
                const size_t zero = FindSection(f, 2);
                if (zero != section) {
                    section = zero;
                    n.negative = false;  // printed as the zero it rounded to
                    continue;
                }
            }
        } else {
            if (!n.floating) n.negative = false;
            n.scale = 0;
        }
        break;
    }

    // Positions from here on count from the point: 1 is the units digit, 0 the first
    // decimal, -1 the second.
    const int zerosBefore = s.firstZero < s.decimalPos ? s.decimalPos - s.firstZero : 0;  // integer "0"s
    const int zerosAfter = s.lastZero > s.decimalPos ? s.decimalPos - s.lastZero : 0;     // minus decimal "0"s
    int position = s.scientific ? s.decimalPos : std::max(n.scale, s.decimalPos);
    // > 0: integer digits beyond the placeholders (all written at the first one);
    // < 0: placeholders beyond the integer digits.
    int surplus = s.scientific ? 0 : n.scale - s.decimalPos;
    int next = 0;  // next digit to write
    bool pointWritten = false;
    bool exponentPending = s.scientific;
    const size_t start = out.size();
    auto writeDigit = [&](char c) {
        out.push_back(c);
        if (s.grouped && position > 1 && (position - 1) % 3 == 0) out.push_back(',');
    };

    size_t i = section;
    while (i < f.size() && f[i] != ';') {
        const char c = f[i++];
        if (surplus > 0 && (c == '#' || c == '0' || c == '.')) {
            for (; surplus > 0; --surplus, --position) writeDigit(next < n.count ? n.d[next++] : '0');
        }
        switch (c) {
            case '#':
            case '0': {
                char digit = 0;
                if (surplus < 0) {
                    ++surplus;
                    if (position <= zerosBefore) digit = '0';
                } else if (next < n.count) {
                    digit = n.d[next++];
                } else if (position > zerosAfter) {
                    digit = '0';
                }
                if (digit) writeDigit(digit);
                --position;
                break;
            }
            case '.':
                // Written once, when decimals follow: a "0" after it or digits left for a "#".
                if (position == 0 && !pointWritten &&
                    (zerosAfter < 0 || (s.decimalPos < s.digitCount && next < n.count))) {
                    out.push_back('.');
                    pointWritten = true;
                }
                break;
            case ',':
                break;
            case '\'':
            case '"':
                while (i < f.size() && f[i] != c) out.push_back(f[i++]);
                if (i < f.size()) ++i;
                break;
            case '\\':
                if (i < f.size()) out.push_back(f[i++]);
                break;
            case 'E':
            case 'e':
                if (exponentPending && ExponentFollows(f, i)) {
                    const bool plus = f[i] == '+';
                    if (f[i] != '0') ++i;
                    int minDigits = 0;
                    for (; i < f.size() && f[i] == '0'; ++i) ++minDigits;
                    AppendExponent(out, c, n.count == 0 ? 0 : n.scale - s.decimalPos, std::min(minDigits, 10), plus);
                    exponentPending = false;
                } else if (exponentPending) {
                    out.push_back(c);
                } else {
                    // A later "E0" is literal text, zeros included.
                    out.push_back(c);
                    if (i < f.size() && (f[i] == '+' || f[i] == '-')) out.push_back(f[i++]);
                    while (i < f.size() && f[i] == '0') out.push_back(f[i++]);
                }
                break;
            default:
                out.push_back(c);
                break;
        }
    }
    // The first section carries no sign of its own; an empty text stays empty.
    if (n.negative && section == 0 && (n.scale != 0 || out.size() > start)) out.insert(start, 1, '-');
}

}  // namespace

void AppendGeneral(std::string& out, double value, int digits, char exponentLetter) {
    if (AppendNonFinite(out, value)) return;
    digits = std::clamp(digits, 1, 300);
    if (value == 0 || !MayBeSignificantMidpoint(std::fabs(value), digits)) {
        // No tie to break: the correctly rounded text is the answer.
        char buf[Digits::kCapacity];
        const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
        for (char* p = buf; p != r.ptr; ++p)
            if (*p == 'e') *p = exponentLetter;
        out.append(buf, static_cast<size_t>(r.ptr - buf));
        return;
    }
    Digits n;
    SignificantDigits(n, value, digits);
    n.negative = std::signbit(value);
    WriteGeneral(out, n, digits, exponentLetter);
}

void AppendInteger(std::string& out, uint64_t bits, bool isSigned, int byteSize, std::string_view format) {
    const bool negative = isSigned && static_cast<int64_t>(bits) < 0;
    // Magnitude of the value (two's complement for signed types).
    const uint64_t magnitude = negative ? (~bits + 1) : bits;
    Digits n;
    if (!IsStandard(format)) {
        IntegerDigits(n, magnitude, negative);
        ApplyCustom(out, n, format);
        return;
    }
    const StandardSpec spec = ParseStandard(format);
    const char kind = static_cast<char>(spec.letter & ~0x20);
    if (kind != 'D' && kind != 'X') IntegerDigits(n, magnitude, negative);
    switch (spec.letter) {
        case 'D':
        case 'd': {
            char digits[24];
            const auto r = std::to_chars(digits, digits + sizeof digits, magnitude);
            if (negative) out.push_back('-');
            AppendMinimumDigits(out, digits, static_cast<size_t>(r.ptr - digits), spec.precision);
            return;
        }
        case 'X':
        case 'x': {
            // The bits of the value's own width: -1 as int prints ffffffff.
            uint64_t v = bits;
            if (byteSize < 8) v &= (uint64_t{1} << (byteSize * 8)) - 1;
            char hex[24];
            const int hn = static_cast<int>(std::to_chars(hex, hex + sizeof hex, v, 16).ptr - hex);
            if (spec.letter == 'X')
                for (int h = 0; h < hn; ++h)
                    if (hex[h] >= 'a') hex[h] = static_cast<char>(hex[h] - 'a' + 'A');
            AppendMinimumDigits(out, hex, static_cast<size_t>(hn), spec.precision);
            return;
        }
        case 'G':
        case 'g':
            if (spec.precision <= 0) {
                WriteGeneral(out, n, INT_MAX, 'E');
            } else {
                RoundDigits(n, spec.precision);
                WriteGeneral(out, n, spec.precision, spec.letter == 'g' ? 'e' : 'E');
            }
            return;
        case 'F':
        case 'f':
        case 'N':
        case 'n':
        case 'P':
        case 'p': {
            if (kind == 'P' && n.count != 0) n.scale += 2;
            WriteFixedKind(out, n, kind, spec.precision < 0 ? 2 : spec.precision);
            return;
        }
        case 'E':
        case 'e': {
            const int decimals = spec.precision < 0 ? 6 : spec.precision;
            RoundDigits(n, decimals + 1);
            WriteScientific(out, n, decimals, spec.letter);
            return;
        }
        default:
            throw std::invalid_argument(kBadSpecifier);
    }
}

void AppendFloating(std::string& out, double value, bool isSingle, std::string_view format) {
    const bool standard = IsStandard(format);
    const StandardSpec spec = standard ? ParseStandard(format) : StandardSpec{0, -1};
    if (AppendNonFinite(out, value)) return;
    Digits n;
    if (!standard) {
        // The runtime reads a double to 15 significant digits (a float to 7) first.
        SignificantDigits(n, value, isSingle ? 7 : 15);
        n.negative = std::signbit(value);
        n.floating = true;
        ApplyCustom(out, n, format);
        return;
    }
    const char kind = static_cast<char>(spec.letter & ~0x20);
    switch (kind) {
        case 'G':
            AppendGeneral(out, value, spec.precision <= 0 ? (isSingle ? 7 : 15) : spec.precision,
                          spec.letter == 'g' ? 'e' : 'E');
            return;
        case 'R': {
            // The fewest digits from the general precision up that read back as the value.
            const char letter = spec.letter == 'r' ? 'e' : 'E';
            std::string text;
            for (int digits = isSingle ? 6 : 15; digits <= (isSingle ? 9 : 17); ++digits) {
                text.clear();
                AppendGeneral(text, value, digits, letter);
                double back = 0;
                std::from_chars(text.data(), text.data() + text.size(), back);
                if (isSingle ? static_cast<float>(back) == static_cast<float>(value) : back == value) break;
            }
            out.append(text);
            return;
        }
        case 'F':
        case 'N':
        case 'P': {
            const int decimals = spec.precision < 0 ? 2 : spec.precision;
            if (kind == 'F' && !(value != 0 && IsDecimalMidpoint(std::fabs(value), decimals))) {
                // No tie to break: the correctly rounded text is the answer.
                char buf[Digits::kCapacity];
                const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
                out.append(buf, static_cast<size_t>(r.ptr - buf));
                return;
            }
            FixedDigits(n, value, kind == 'P' ? decimals + 2 : decimals);
            if (kind == 'P' && n.count != 0) n.scale += 2;
            n.negative = std::signbit(value);
            n.floating = true;
            WriteFixedKind(out, n, kind, decimals);
            return;
        }
        case 'E': {
            const int decimals = spec.precision < 0 ? 6 : spec.precision;
            SignificantDigits(n, value, decimals + 1);
            n.negative = std::signbit(value);
            WriteScientific(out, n, decimals, spec.letter);
            return;
        }
        default:
            // D and X are for integers only.
            throw std::invalid_argument(kBadSpecifier);
    }
}

}  // namespace NumberFormat
}  // namespace GameFramework
