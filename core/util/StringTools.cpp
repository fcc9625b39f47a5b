/*
 * Text helpers in three groups: regular-expression calls, plain character work, and number or
 * version conversion. The pattern helpers go through Regex::Cached, so repeated patterns can reuse
 * a compiled object of the calling thread, and a pattern the engine rejects raises an exception.
 * Several helpers return nullopt for empty input, which callers must tell apart from an empty
 * result. The helpers keep no state of their own between calls.
 */
#include "core/util/StringTools.h"

#include <climits>
#include <stdexcept>

#include "core/util/Encoding.h"
#include "core/util/Regex.h"

namespace GameFramework {

StringTools& StringTools::Instance() {
    // Allocated once and never deleted, so the object stays usable while other statics are being
    // destroyed at exit.
    static StringTools& instance = *new StringTools();
    return instance;
}

std::optional<std::vector<std::string>> StringTools::Split(std::string_view text, std::string_view pattern) {
    if (text.empty() || pattern.empty()) return std::nullopt;
    return Regex::Cached(pattern).Split(text);
}

std::optional<std::vector<std::string>> StringTools::Split2(std::string_view text, std::string_view pattern) {
    return Split(text, pattern);
}

// Splits on a literal character, without the regex engine. Empty parts are kept: ",a," split at
// ',' gives "", "a" and "".
std::optional<std::vector<std::string>> StringTools::SplitStr(std::string_view text, char separator) {
    if (text.empty()) return std::nullopt;
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(separator, from);
        if (at == std::string_view::npos) {
            parts.emplace_back(text.substr(from));
            return parts;
        }
        parts.emplace_back(text.substr(from, at - from));
        from = at + 1;
    }
}

std::optional<std::string> StringTools::GetFirstMatch(std::string_view text, std::string_view pattern) {
    if (text.empty() || pattern.empty()) return std::nullopt;
    std::optional<std::string> result;
    // Returning false ends the search after the first match. If that match is empty the result
    // stays nullopt, even when a longer one follows later in the text.
    Regex::Cached(pattern).ForEachMatch(text, [&](const Regex::Match& m) {
        if (m.length > 0) result.emplace(m.Value());
        return false;
    });
    return result;
}

// Unlike GetFirstMatch, empty matches are kept as empty strings; nullopt here means empty input or
// no match at all.
std::optional<std::vector<std::string>> StringTools::GetAllMatchs(std::string_view text, std::string_view pattern) {
    if (text.empty() || pattern.empty()) return std::nullopt;
    std::vector<std::string> matches;
    Regex::Cached(pattern).ForEachMatch(text, [&](const Regex::Match& m) {
        matches.emplace_back(m.Value());
        return true;
    });
    if (matches.empty()) return std::nullopt;
    return matches;
}

std::optional<std::vector<std::string>> StringTools::GetAllMatchs2(std::string_view text, std::string_view pattern) {
    return GetAllMatchs(text, pattern);
}

// An empty replacement also yields nullopt, so this call cannot be used to delete matches.
std::optional<std::string> StringTools::Replace(std::string_view text, std::string_view pattern, std::string_view replacement) {
    if (text.empty() || pattern.empty() || replacement.empty()) return std::nullopt;
    return Regex::Cached(pattern).Replace(text, replacement);
}

std::optional<std::string> StringTools::RemoveReturn(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // Removing "\r\n", then "\r", then "\n" leaves the text without either character.
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n') out.push_back(c);
    return out;
}

std::string StringTools::ChangePathFormat(std::string_view path) {
    std::string s(path);
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

namespace {

// Number of matches of "\{[0-9]+\}" (such matches never overlap).
size_t CountPlaceholders(std::string_view text) {
    size_t count = 0;
    size_t i = 0;
    while ((i = text.find('{', i)) != std::string_view::npos) {
        size_t j = i + 1;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
        if (j > i + 1 && j < text.size() && text[j] == '}') {
            ++count;
            i = j + 1;
        } else {
            // Advances by one only, so a brace inside the failed stretch is still tried: "{{0}"
            // counts one placeholder.
            ++i;
        }
    }
    return count;
}

// Builds the result apart from the source, so inserted text is not searched again within the same
// call. The searched text must not be empty, or the position would never advance.
void ReplaceAll(std::string& s, std::string_view what, std::string_view with) {
    size_t at = s.find(what);
    if (at == std::string::npos) return;
    std::string out;
    out.reserve(s.size() + with.size());
    size_t from = 0;
    while (at != std::string::npos) {
        out.append(s, from, at - from);
        out.append(with);
        from = at + what.size();
        at = s.find(what, from);
    }
    out.append(s, from, std::string::npos);
    s.swap(out);
}

}  // namespace

// Each round replaces every occurrence of one index: "{0}-{1}" with "a" and "b" becomes "a-{1}",
// then "a-b". A placeholder whose index has no argument stays as it is.
std::string StringTools::Format(std::string_view text, const std::vector<std::string>& args) {
    const size_t count = CountPlaceholders(text);
    std::string s(text);
    if (count == 0) return s;
    for (size_t i = 0; i < count && i < args.size(); ++i) {
        std::string placeholder(1, '{');
        placeholder.append(std::to_string(i)).push_back('}');
        ReplaceAll(s, placeholder, args[i]);
    }
    return s;
}

std::optional<std::string> StringTools::GetExName(std::string_view fileName) {
    // The run without dots must reach the end, so "a.tar.gz" gives "gz"; a name without a dot, or
    // ending in one, gives nullopt.
    return GetFirstMatch(fileName, "(?<=\\.)[^\\.]+$");
}

std::string StringTools::RemoveExName(std::string_view fileName) {
    // The greedy ".+" stops before the last dot: "a.tar.gz" becomes "a.tar". It needs a character
    // ahead of that dot, so ".name" comes back whole.
    auto m = GetFirstMatch(fileName, ".+(?=\\.)");
    return m ? *m : std::string(fileName);
}

// Digits are required before the point but not after it: "5." passes, ".5" and "+5" do not.
bool StringTools::IsNumber(std::string_view text) { return Regex::Cached("^\\-?[0-9]+(\\.[0-9]*)?$").IsMatch(text); }

// Returns the text before the occurrence numbered index, counting from 0. With "a/b/c" and '/',
// index 1 gives "a/b". A larger index falls back to the last occurrence, giving "a/b" again; a
// negative index or an absent character gives the whole text.
std::string StringTools::SubstringIndexOf(std::string_view text, char character, int index) {
    if (index < 0) return std::string(text);
    int seen = 0;
    size_t last = std::string_view::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != character) continue;
        if (seen == index) return std::string(text.substr(0, i));
        ++seen;
        last = i;
    }
    if (last != std::string_view::npos) return std::string(text.substr(0, last));
    return std::string(text);
}

namespace {

// Reads the units as little-endian bytes and adds them up by place value. "AB" is the bytes 65, 0,
// 66, 0, so the sum is 65 + 66 * 65536 = 4325441. The sum is unsigned so that wrapping is well
// defined; the final cast can turn it negative.
int32_t UnitsToUnicode(const char16_t* units, size_t count) {
    uint32_t sum = 0;
    size_t j = 0;
    for (size_t u = 0; u < count; ++u) {
        const char16_t unit = units[u];
        const uint32_t bytes[2] = {static_cast<uint32_t>(unit & 0xFF), static_cast<uint32_t>(unit >> 8)};
        for (uint32_t b : bytes) {
            // 256^j as a 32-bit integer, saturating at 2^31 - 1 from the fifth byte on.
            const uint32_t weight = j < 4 ? (j == 0 ? 1u : j == 1 ? 256u : j == 2 ? 65536u : 16777216u) : 0x7FFFFFFFu;
            sum += b * weight;  // wraps
            ++j;
        }
    }
    return static_cast<int32_t>(sum);
}

// The text's UTF-16 units with every lone surrogate replaced by U+FFFD; a character
// outside the basic plane is two units, each of which stands alone when taken one
// at a time.
std::u16string Units(std::string_view text) { return Encoding::ToUtf16(text); }

bool IsSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDFFF; }

}  // namespace

int32_t StringTools::String2Unicode(std::string_view text) {
    std::u16string units = Units(text);
    // A surrogate without its partner becomes U+FFFD when the text is encoded.
    for (size_t i = 0; i < units.size(); ++i) {
        // A complete pair is skipped whole. Without the extra step its second half would look lone
        // in the next round and be overwritten.
        if (units[i] >= 0xD800 && units[i] <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            ++i;
            continue;
        }
        if (IsSurrogate(units[i])) units[i] = 0xFFFD;
    }
    return UnitsToUnicode(units.data(), units.size());
}

// Gives one number per UTF-16 unit, not per character. A character outside the basic plane
// therefore yields 65533 (U+FFFD) twice, whereas String2Unicode keeps its pair.
std::vector<int32_t> StringTools::String2Unicodes(std::string_view text) {
    const std::u16string units = Units(text);
    std::vector<int32_t> out;
    out.reserve(units.size());
    for (char16_t u : units) {
        const char16_t one = IsSurrogate(u) ? char16_t{0xFFFD} : u;
        out.push_back(UnitsToUnicode(&one, 1));
    }
    return out;
}

namespace {

// A version part as a 32-bit integer: optional white space, an optional sign,
// digits, optional white space.
int32_t ParseVersionPart(std::string_view s) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    size_t i = 0, end = s.size();
    while (i < end && isSpace(s[i])) ++i;
    while (end > i && isSpace(s[end - 1])) --end;
    bool negative = false;
    if (i < end && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    if (i >= end) throw std::invalid_argument("Input string was not in a correct format.");
    int64_t value = 0;
    for (; i < end; ++i) {
        if (s[i] < '0' || s[i] > '9') throw std::invalid_argument("Input string was not in a correct format.");
        value = value * 10 + (s[i] - '0');
        // Lets 2147483648 through because "-2147483648" is valid; the check after the sign is
        // applied refuses the positive one. Testing at each digit also keeps the 64-bit value from
        // overflowing on long input.
        if (value > static_cast<int64_t>(INT32_MAX) + 1) throw std::out_of_range("Value was either too large or too small for an Int32.");
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) throw std::out_of_range("Value was either too large or too small for an Int32.");
    return static_cast<int32_t>(value);
}

// Keeps empty parts, so "1..2" has three and an empty text has one; ParseVersionPart throws on
// such a part. The views point into the argument.
std::vector<std::string_view> SplitDots(std::string_view s) {
    std::vector<std::string_view> parts;
    size_t from = 0;
    for (;;) {
        const size_t at = s.find('.', from);
        if (at == std::string_view::npos) {
            parts.push_back(s.substr(from));
            return parts;
        }
        parts.push_back(s.substr(from, at - from));
        from = at + 1;
    }
}

}  // namespace

// True when first is the higher version, or second is empty. Parts compare as numbers, so "1.10"
// beats "1.9", and missing parts count as 0, so "1.2" equals "1.2.0" and gives false. Parsing
// stops at the first difference, so a malformed part throws only if it is reached.
bool StringTools::isNeedUpdata(std::string_view first, std::string_view second) {
    if (second.empty()) return true;
    const auto a = SplitDots(first);
    const auto b = SplitDots(second);
    const size_t n = a.size() > b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const int32_t x = i < a.size() ? ParseVersionPart(a[i]) : 0;
        const int32_t y = i < b.size() ? ParseVersionPart(b[i]) : 0;
        if (x > y) return true;
        if (x < y) return false;
    }
    return false;
}

}  // namespace GameFramework
