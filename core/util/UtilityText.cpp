#include "core/util/UtilityText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "core/base/GameFrameworkException.h"
#include "core/util/Regex.h"
#include "platform/TypeRegistry.h"

namespace GameFramework {
namespace Utility {
namespace TextDetail {
namespace {

const char kBadFormat[] = "Input string was not in a correct format.";
const char kBadIndex[] = "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";
const char kBadSpecifier[] = "Format specifier was invalid.";

// A standard numeric format: one letter and an optional precision of up to two
// digits (-1 when absent).
struct NumericSpec {
    char letter;
    int precision;
};

NumericSpec ParseSpec(std::string_view spec) {
    const char c = spec[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) || spec.size() > 3)
        throw std::invalid_argument(kBadSpecifier);
    int precision = -1;
    if (spec.size() > 1) {
        precision = 0;
        for (size_t i = 1; i < spec.size(); ++i) {
            if (spec[i] < '0' || spec[i] > '9') throw std::invalid_argument(kBadSpecifier);
            precision = precision * 10 + (spec[i] - '0');
        }
    }
    return {c, precision};
}

// Inserts "," between groups of three digits of the integer digits in s[from, to).
void GroupThousands(std::string& s, size_t from, size_t to) {
    for (size_t i = to; i > from + 3; i -= 3) s.insert(i - 3, 1, ',');
}

void AppendDigitsWithMinimum(std::string& out, const char* digits, size_t n, int minimum) {
    if (minimum > 0 && static_cast<size_t>(minimum) > n) out.append(static_cast<size_t>(minimum) - n, '0');
    out.append(digits, n);
}

// Fixed notation with `decimals` decimals (correctly rounded from the exact
// binary value, as printf does), grouped when asked.
void AppendFixed(std::string& out, double v, int decimals, bool grouped) {
    char buf[512];  // 309 integer digits + point + 99 decimals at most
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    const size_t start = out.size();
    out.append(buf, static_cast<size_t>(r.ptr - buf));
    if (grouped) {
        const size_t digitsFrom = start + (buf[0] == '-' ? 1 : 0);
        const size_t point = out.find('.', start);
        GroupThousands(out, digitsFrom, point == std::string::npos ? out.size() : point);
    }
}

// Scientific notation "d.dddE+ddd" (at least three exponent digits).
void AppendScientific(std::string& out, double v, int decimals, char e) {
    char buf[128];
    const int n = std::snprintf(buf, sizeof buf, "%.*E", decimals, v);
    if (n <= 0) return;
    std::string_view s(buf, static_cast<size_t>(n));
    const size_t epos = s.find('E');
    out.append(s.substr(0, epos));
    out.push_back(e);
    out.push_back(s[epos + 1]);
    const std::string_view exp = s.substr(epos + 2);
    if (exp.size() < 3) out.append(3 - exp.size(), '0');
    out.append(exp);
}

void AppendGeneralLower(std::string& out, double v, int digits, bool lower) {
    const size_t start = out.size();
    AppendGeneral(out, v, digits);
    if (lower)
        for (size_t i = start; i < out.size(); ++i)
            if (out[i] == 'E') out[i] = 'e';
}

}  // namespace

void AppendInteger(std::string& out, uint64_t bits, bool isSigned, int byteSize, std::string_view spec) {
    const NumericSpec ns = ParseSpec(spec);
    const bool negative = isSigned && static_cast<int64_t>(bits) < 0;
    // Magnitude of the value (two's complement for signed types).
    const uint64_t magnitude = negative ? (~bits + 1) : bits;
    char digits[24];
    const int dn = static_cast<int>(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
    switch (ns.letter) {
        case 'D':
        case 'd':
            if (negative) out.push_back('-');
            AppendDigitsWithMinimum(out, digits, static_cast<size_t>(dn), ns.precision);
            return;
        case 'X':
        case 'x': {
            // The bits of the value's own width: -1 as int prints ffffffff.
            uint64_t v = bits;
            if (byteSize < 8) v &= (uint64_t{1} << (byteSize * 8)) - 1;
            char hex[24];
            const int hn = static_cast<int>(std::to_chars(hex, hex + sizeof hex, v, 16).ptr - hex);
            if (ns.letter == 'X')
                for (int h = 0; h < hn; ++h)
                    if (hex[h] >= 'a') hex[h] = static_cast<char>(hex[h] - 'a' + 'A');
            AppendDigitsWithMinimum(out, hex, static_cast<size_t>(hn), ns.precision);
            return;
        }
        case 'G':
        case 'g':
            if (ns.precision <= 0 || ns.precision >= dn) {
                if (negative) out.push_back('-');
                out.append(digits, static_cast<size_t>(dn));
            } else {
                const double d = negative ? -static_cast<double>(magnitude) : static_cast<double>(magnitude);
                AppendGeneralLower(out, d, ns.precision, ns.letter == 'g');
            }
            return;
        case 'F':
        case 'f':
        case 'N':
        case 'n':
        case 'P':
        case 'p': {
            const char kind = static_cast<char>(ns.letter & ~0x20);
            const int decimals = ns.precision < 0 ? 2 : ns.precision;
            if (negative) out.push_back('-');
            const size_t from = out.size();
            out.append(digits, static_cast<size_t>(dn));
            if (kind == 'P' && magnitude != 0) out.append("00");
            if (kind != 'F') GroupThousands(out, from, out.size());
            if (decimals > 0) {
                out.push_back('.');
                out.append(static_cast<size_t>(decimals), '0');
            }
            if (kind == 'P') out.append(" %");
            return;
        }
        case 'E':
        case 'e': {
            const double d = negative ? -static_cast<double>(magnitude) : static_cast<double>(magnitude);
            AppendScientific(out, d, ns.precision < 0 ? 6 : ns.precision, ns.letter);
            return;
        }
        default:
            throw std::invalid_argument(kBadSpecifier);
    }
}

void AppendFloating(std::string& out, double v, bool isSingle, std::string_view spec) {
    const NumericSpec ns = ParseSpec(spec);
    if (std::isnan(v) || std::isinf(v)) {
        AppendGeneral(out, v, 15);
        return;
    }
    switch (ns.letter) {
        case 'G':
        case 'g':
            AppendGeneralLower(out, v, ns.precision <= 0 ? (isSingle ? 7 : 15) : ns.precision, ns.letter == 'g');
            return;
        case 'R':
        case 'r': {
            // Shortest text that reads back as the same value.
            char buf[64];
            int digits = isSingle ? 6 : 15;
            for (; digits <= (isSingle ? 9 : 17); ++digits) {
                std::snprintf(buf, sizeof buf, "%.*g", digits, v);
                if (isSingle ? (std::strtof(buf, nullptr) == static_cast<float>(v)) : (std::strtod(buf, nullptr) == v)) break;
            }
            AppendGeneralLower(out, v, digits, ns.letter == 'r');
            return;
        }
        case 'F':
        case 'f':
            AppendFixed(out, v, ns.precision < 0 ? 2 : ns.precision, false);
            return;
        case 'N':
        case 'n':
            AppendFixed(out, v, ns.precision < 0 ? 2 : ns.precision, true);
            return;
        case 'P':
        case 'p':
            AppendFixed(out, v * 100.0, ns.precision < 0 ? 2 : ns.precision, true);
            out.append(" %");
            return;
        case 'E':
        case 'e':
            AppendScientific(out, v, ns.precision < 0 ? 6 : ns.precision, ns.letter);
            return;
        default:
            // D and X are for integers only.
            throw std::invalid_argument(kBadSpecifier);
    }
}

namespace {

size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

void AppendFormat(std::string& out, std::string_view f, const FormatArg* args, size_t count) {
    const size_t n = f.size();
    size_t i = 0;
    while (i < n) {
        // Copy the literal run up to the next brace.
        size_t j = i;
        while (j < n && f[j] != '{' && f[j] != '}') ++j;
        out.append(f.substr(i, j - i));
        if (j >= n) return;
        const char brace = f[j];
        if (j + 1 < n && f[j + 1] == brace) {  // "{{" or "}}"
            out.push_back(brace);
            i = j + 2;
            continue;
        }
        if (brace == '}') throw std::invalid_argument(kBadFormat);
        // A format item: index, optional ",alignment", optional ":format", "}".
        size_t k = j + 1;
        if (k >= n || f[k] < '0' || f[k] > '9') throw std::invalid_argument(kBadFormat);
        size_t index = 0;
        while (k < n && f[k] >= '0' && f[k] <= '9') {
            index = index * 10 + static_cast<size_t>(f[k] - '0');
            if (index >= 1000000) throw std::invalid_argument(kBadFormat);
            ++k;
        }
        while (k < n && f[k] == ' ') ++k;
        long alignment = 0;
        if (k < n && f[k] == ',') {
            ++k;
            while (k < n && f[k] == ' ') ++k;
            bool left = false;
            if (k < n && f[k] == '-') {
                left = true;
                ++k;
            }
            if (k >= n || f[k] < '0' || f[k] > '9') throw std::invalid_argument(kBadFormat);
            while (k < n && f[k] >= '0' && f[k] <= '9') {
                alignment = alignment * 10 + (f[k] - '0');
                if (alignment >= 1000000) throw std::invalid_argument(kBadFormat);
                ++k;
            }
            if (left) alignment = -alignment;
            while (k < n && f[k] == ' ') ++k;
        }
        std::string_view spec;
        if (k < n && f[k] == ':') {
            const size_t from = k + 1;
            while (k < n && f[k] != '}') {
                if (f[k] == '{') throw std::invalid_argument(kBadFormat);
                ++k;
            }
            spec = f.substr(from, k - from);
        }
        if (k >= n || f[k] != '}') throw std::invalid_argument(kBadFormat);
        if (index >= count) throw std::invalid_argument(kBadIndex);
        const size_t start = out.size();
        args[index].append(out, args[index].value, spec);
        if (alignment != 0) {
            const size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
            const size_t len = CodePoints(std::string_view(out).substr(start));
            if (len < width) {
                if (alignment > 0)
                    out.insert(start, width - len, ' ');
                else
                    out.append(width - len, ' ');
            }
        }
        i = k + 1;
    }
}

std::string FormatArgs(FormatText format, const FormatArg* args, size_t count) {
    if (format.IsNull()) throw GameFrameworkException("Format is invalid.");
    // The thread's builder; a value whose text form formats again (a nested call)
    // gets a builder of its own so the outer text is not cleared under it.
    thread_local std::string builder = [] {
        std::string s;
        s.reserve(1024);
        return s;
    }();
    thread_local bool inUse = false;
    if (inUse) {
        std::string local;
        AppendFormat(local, format.View(), args, count);
        return local;
    }
    inUse = true;
    struct Release {
        ~Release() { inUse = false; }
    } release;
    builder.clear();
    AppendFormat(builder, format.View(), args, count);
    return builder;
}

}  // namespace TextDetail

std::string Text::Format(FormatText format, const std::vector<std::string>& args) {
    if (format.IsNull()) throw GameFrameworkException("Format is invalid.");
    constexpr size_t kInline = 8;
    TextDetail::FormatArg inlineArgs[kInline];
    std::vector<TextDetail::FormatArg> heapArgs;
    TextDetail::FormatArg* list = inlineArgs;
    if (args.size() > kInline) {
        heapArgs.resize(args.size());
        list = heapArgs.data();
    }
    for (size_t i = 0; i < args.size(); ++i) list[i] = TextDetail::MakeArg(args[i]);
    return TextDetail::FormatArgs(format, list, args.size());
}

std::string Text::Format(FormatText format, const std::vector<std::string>* args) {
    if (format.IsNull()) throw GameFrameworkException("Format is invalid.");
    if (!args) throw GameFrameworkException("Args is invalid.");
    return Format(format, *args);
}

std::vector<std::string> Text::SplitToLines(const char* text) {
    if (!text) return {};
    return SplitToLines(std::string_view(text));
}

std::vector<std::string> Text::SplitToLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t brk = pos;
        while (brk < text.size() && text[brk] != '\r' && text[brk] != '\n') ++brk;
        lines.emplace_back(text.substr(pos, brk - pos));
        if (brk >= text.size()) break;
        pos = brk + 1;
        if (text[brk] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    }
    return lines;
}

std::string Text::GetFullName(std::type_index type, std::string_view name) {
    std::string full = Engine::TypeRegistry::FullName(type);
    if (name.empty()) return full;
    return Format("{0}.{1}", full, name);
}

std::string Text::FieldNameForDisplay(std::string_view fieldName) {
    if (fieldName.empty()) return std::string();
    std::string s = Regex::Cached("^m_").Replace(fieldName, "");
    s = Regex::Cached("((?<=[a-z])[A-Z]|[A-Z](?=[a-z]))").Replace(s, " $1");
    // Leading white space off.
    size_t first = 0;
    while (first < s.size() && (s[first] == ' ' || s[first] == '\t' || s[first] == '\n' || s[first] == '\r' ||
                                s[first] == '\v' || s[first] == '\f'))
        ++first;
    return s.substr(first);
}

}  // namespace Utility
}  // namespace GameFramework
