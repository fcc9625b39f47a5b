/*
 * Converts bytes to Base64 text and back with one shared alphabet: Encode indexes it directly, and
 * Decode looks characters up in a reverse table built from it at compile time, so the two
 * directions cannot drift apart. Both work on groups of three bytes and four characters through
 * one 24-bit integer. Decode gives up at the first broken rule, so a partly filled result never
 * reaches the caller.
 */
#include "core/util/Base64.h"

#include <array>

namespace GameFramework::Base64 {
namespace Base64Detail {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> MakeValues() {
    std::array<int8_t, 256> v{};
    for (auto& x : v) x = -1;
    for (int i = 0; i < 64; ++i) v[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    return v;
}
constexpr std::array<int8_t, 256> kValues = MakeValues();

}  // namespace Base64Detail

std::string Encode(std::span<const uint8_t> bytes) {
    using Base64Detail::kAlphabet;
    // Rounds up to whole groups, so 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    std::string out((bytes.size() + 2) / 3 * 4, '\0');
    char* o = out.data();
    const uint8_t* p = bytes.data();
    size_t left = bytes.size();
    for (; left >= 3; left -= 3, p += 3, o += 4) {
        const uint32_t n = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
        o[0] = kAlphabet[(n >> 18) & 63];
        o[1] = kAlphabet[(n >> 12) & 63];
        o[2] = kAlphabet[(n >> 6) & 63];
        o[3] = kAlphabet[n & 63];
    }
    if (left > 0) {
        // One byte 0x4D gives n = 0x4D0000, the indexes 19 and 16, and so "TQ==".
        uint32_t n = uint32_t{p[0]} << 16;
        if (left == 2) n |= uint32_t{p[1]} << 8;
        o[0] = kAlphabet[(n >> 18) & 63];
        o[1] = kAlphabet[(n >> 12) & 63];
        o[2] = left == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        o[3] = '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> Decode(std::string_view text) {
    using Base64Detail::kValues;
    if (text.size() % 4 != 0) return std::nullopt;
    size_t pad = 0;
    if (!text.empty() && text.back() == '=') pad = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const size_t used = last ? 4 - pad : 4;  // characters of this group that carry bits
        uint32_t n = 0;
        for (size_t k = 0; k < 4; ++k) {
            // The unsigned cast keeps bytes above 0x7F from becoming negative indexes. Padding
            // positions count as 0 bits.
            const int8_t v = k < used ? kValues[static_cast<uint8_t>(text[i + k])] : 0;
            if (v < 0) return std::nullopt;  // not of the alphabet, or "=" before the end
            n = (n << 6) | static_cast<uint32_t>(v);
        }
        out.push_back(static_cast<uint8_t>(n >> 16));
        if (used >= 3) out.push_back(static_cast<uint8_t>(n >> 8));
        if (used == 4) out.push_back(static_cast<uint8_t>(n));
        // The bits a padded group leaves over must be zero (one encoding per bytes).
        if (used == 3 && (n & 0xff) != 0) return std::nullopt;
        // "TR==" gives n = 0x4D1000 and is refused, while "TQ==" gives 0x4D0000 and passes.
        if (used == 2 && (n & 0xffff) != 0) return std::nullopt;
    }
    return out;
}

}  // namespace GameFramework::Base64
