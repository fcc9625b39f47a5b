/*
 * Turns bytes into valid UTF-8, turns UTF-8 into UTF-16 units, and trims white space. Three
 * stateless decoders stand behind the Encoding interface as shared constant objects. DecodeOne is
 * the one reader of UTF-8, used by SanitizeUtf8 and ToUtf16, and AppendUtf8 is the writer for
 * single code points. Errors never stop a conversion: they become U+FFFD and reading goes on after
 * them.
 */
#include "core/util/Encoding.h"

namespace GameFramework {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at bytes[i]; returns the number of bytes used. An
// ill-formed sequence uses its maximal valid prefix (at least one byte) and yields
// U+FFFD.
size_t DecodeOne(const uint8_t* b, size_t n, size_t i, char32_t& cp) {
    // The caller must make sure that i is below n.
    const uint8_t c = b[i];
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    size_t need;
    char32_t value;
    // The range allowed for the next byte. Some lead bytes narrow it for the second byte only, and
    // the loop then resets it to 80..BF.
    uint8_t lo = 0x80, hi = 0xBF;
    // C0 and C1 are left out because they could only encode ASCII in two bytes.
    if (c >= 0xC2 && c <= 0xDF) {
        need = 1;
        value = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        need = 2;
        value = c & 0x0F;
        // A lower second byte would encode a value below U+0800, which has a shorter form. F0 has
        // the same kind of limit below.
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        need = 3;
        value = c & 0x07;
        if (c == 0xF0) lo = 0x90;
        // Stops at U+10FFFF, the last code point.
        if (c == 0xF4) hi = 0x8F;
    } else {
        cp = kReplacement;
        return 1;
    }
    size_t used = 1;
    for (size_t k = 0; k < need; ++k) {
        if (i + used >= n) {
            cp = kReplacement;
            return used;
        }
        const uint8_t d = b[i + used];
        // The byte that does not fit is not consumed: in E2 41 only E2 is replaced, and the 41 is
        // read next as "A".
        if (d < lo || d > hi) {
            cp = kReplacement;
            return used;
        }
        lo = 0x80;
        hi = 0xBF;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (d & 0x3F);
        ++used;
    }
    cp = value;
    return used;
}

class Utf8Encoding final : public Encoding {
public:
    std::string_view WebName() const override { return "utf-8"; }
    std::string GetString(const uint8_t* bytes, size_t count) const override { return SanitizeUtf8(bytes, count); }
};

class Utf16Encoding final : public Encoding {
public:
    std::string_view WebName() const override { return "utf-16"; }
    std::string GetString(const uint8_t* bytes, size_t count) const override {
        std::string out;
        out.reserve(count);
        size_t i = 0;
        while (i + 1 < count) {
            // The low byte comes first. A byte order mark gets no special treatment and is decoded
            // like any other unit.
            char32_t u = static_cast<char32_t>(bytes[i] | (bytes[i + 1] << 8));
            i += 2;
            if (u >= 0xD800 && u <= 0xDBFF) {
                if (i + 1 < count) {
                    const char32_t l = static_cast<char32_t>(bytes[i] | (bytes[i + 1] << 8));
                    if (l >= 0xDC00 && l <= 0xDFFF) {
                        i += 2;
                        // Each half holds ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
                        // = U+1F600.
                        AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (l - 0xDC00));
                        continue;
                    }
                }
                // Only the high half is replaced. The unit after it has not been consumed, so the
                // next round decodes it by itself.
                u = kReplacement;
            } else if (u >= 0xDC00 && u <= 0xDFFF) {
                u = kReplacement;
            }
            AppendUtf8(out, u);
        }
        if (i < count) AppendUtf8(out, kReplacement);  // odd trailing byte
        return out;
    }
};

class AsciiEncoding final : public Encoding {
public:
    std::string_view WebName() const override { return "us-ascii"; }
    std::string GetString(const uint8_t* bytes, size_t count) const override {
        // Starts as all "?", so only the ASCII bytes have to be written.
        std::string out(count, '?');
        for (size_t i = 0; i < count; ++i)
            if (bytes[i] < 0x80) out[i] = static_cast<char>(bytes[i]);
        return out;
    }
};

// Length of a Unicode white-space character at the start (0 when none). UTF-8.
size_t WhiteAt(std::string_view s, size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
    if (c < 0xC2) return 0;
    // Past the end this gives 0, which matches none of the tests, so a cut-off sequence is not
    // white space.
    auto at = [&](size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u; };
    if (c == 0xC2 && (at(1) == 0x85 || at(1) == 0xA0)) return 2;
    if (c == 0xE1 && at(1) == 0x9A && at(2) == 0x80) return 3;  // U+1680
    if (c == 0xE2 && at(1) == 0x80 && ((at(2) >= 0x80 && at(2) <= 0x8A) || at(2) == 0xA8 || at(2) == 0xA9 || at(2) == 0xAF))
        return 3;                                                 // U+2000..200A, 2028, 2029, 202F
    if (c == 0xE2 && at(1) == 0x81 && at(2) == 0x9F) return 3;  // U+205F
    if (c == 0xE3 && at(1) == 0x80 && at(2) == 0x80) return 3;  // U+3000
    return 0;
}

// Length of a white-space character that ends at position end (exclusive).
size_t WhiteBefore(std::string_view s, size_t end) {
    // UTF-8 is read forwards, so each possible length is tried, and it counts only if the
    // character ends exactly at end.
    for (size_t len = 1; len <= 3 && len <= end; ++len)
        if (WhiteAt(s, end - len) == len) return len;
    return 0;
}

}  // namespace

const Encoding& Encoding::UTF8() {
    static const Utf8Encoding e;
    return e;
}
const Encoding& Encoding::Unicode() {
    static const Utf16Encoding e;
    return e;
}
const Encoding& Encoding::ASCII() {
    static const AsciiEncoding e;
    return e;
}

void Encoding::AppendUtf8(std::string& out, char32_t cp) {
    // The value is not checked: a surrogate would be written as three ill-formed bytes, so
    // Utf16Encoding replaces lone ones first.
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Encoding::SanitizeUtf8(const uint8_t* bytes, size_t count) {
    // Fast path: plain ASCII / valid text is copied in one piece.
    size_t i = 0;
    while (i < count) {
        if (bytes[i] < 0x80) {  // ASCII stands for itself
            ++i;
            continue;
        }
        char32_t cp;
        const size_t used = DecodeOne(bytes, count, i, cp);
        // DecodeOne gives U+FFFD both for an error and for a real EF BF BD in the text, and only
        // an error may end the scan. Testing used == 3 first keeps the reads of the next two bytes
        // in range.
        if (cp == kReplacement && !(used == 3 && bytes[i] == 0xEF && bytes[i + 1] == 0xBF && bytes[i + 2] == 0xBD)) break;
        i += used;
    }
    if (i == count) return std::string(reinterpret_cast<const char*>(bytes), count);
    // Everything before i is known to be valid and is copied at once; the loop below goes on from
    // there.
    std::string out(reinterpret_cast<const char*>(bytes), i);
    while (i < count) {
        char32_t cp;
        const size_t used = DecodeOne(bytes, count, i, cp);
        if (cp == kReplacement)
            AppendUtf8(out, kReplacement);
        else
            out.append(reinterpret_cast<const char*>(bytes + i), used);
        i += used;
    }
    return out;
}

std::u16string Encoding::ToUtf16(std::string_view text) {
    const auto* b = reinterpret_cast<const uint8_t*>(text.data());
    const size_t n = text.size();
    std::u16string out;
    // Enough for any text: one to three bytes give one unit, and four bytes give two.
    out.reserve(n);
    size_t i = 0;
    while (i < n) {
        // A UTF-16 surrogate encoded on its own (ED A0..BF 80..BF) stands for that
        // unit, as a text of UTF-16 units can hold one.
        if (b[i] == 0xED && i + 2 < n && b[i + 1] >= 0xA0 && b[i + 1] <= 0xBF && (b[i + 2] & 0xC0) == 0x80) {
            // ED A0 80 gives 0xD000 | 0x800 | 0 = D800. DecodeOne would refuse these bytes, so the
            // test has to come before it.
            out.push_back(static_cast<char16_t>(0xD000 | ((b[i + 1] & 0x3F) << 6) | (b[i + 2] & 0x3F)));
            i += 3;
            continue;
        }
        char32_t cp;
        i += DecodeOne(b, n, i, cp);
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, whose upper and lower ten bits give D83D and DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string_view Encoding::TrimWhiteSpace(std::string_view s) {
    // Most texts have no white space at either end.
    const auto plain = [](char c) { return static_cast<unsigned char>(c) > ' ' && static_cast<unsigned char>(c) < 0x80; };
    // A byte of 0x80 or more may belong to Unicode white space, so it takes the slower way. The
    // result is a view into the caller's text and is valid only as long as that text.
    if (s.empty() || (plain(s.front()) && plain(s.back()))) return s;
    size_t b = 0, e = s.size();
    while (b < e) {
        const size_t n = WhiteAt(s, b);
        if (!n) break;
        b += n;
    }
    while (e > b) {
        const size_t n = WhiteBefore(s, e);
        if (!n) break;
        e -= n;
    }
    return s.substr(b, e - b);
}

}  // namespace GameFramework
