/*
 * Reads a colour from text, either a known name or # with hex digits. Both forms work in whole
 * values of 0..255 and are scaled to 0..1 at the end. On failure the output keeps its old value.
 */
#include "platform/Color.h"

#include <array>
#include <cctype>
#include <cstddef>

namespace Engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Lower-cases only the first text, so the second has to be in lower case already, as the table's
// names are.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

struct Named {
    std::string_view name;
    uint8_t r, g, b;
};
constexpr std::array<Named, 23> kNamed{{
    {"red", 255, 0, 0},         {"cyan", 0, 255, 255},       {"blue", 0, 0, 255},      {"darkblue", 0, 0, 160},
    {"lightblue", 173, 216, 230}, {"purple", 128, 0, 128},   {"yellow", 255, 255, 0},  {"lime", 0, 255, 0},
    {"fuchsia", 255, 0, 255},   {"white", 255, 255, 255},    {"silver", 192, 192, 192}, {"grey", 128, 128, 128},
    {"gray", 128, 128, 128},    {"black", 0, 0, 0},          {"orange", 255, 165, 0},  {"brown", 165, 42, 42},
    {"maroon", 128, 0, 0},      {"green", 0, 128, 0},        {"olive", 128, 128, 0},   {"navy", 0, 0, 128},
    {"teal", 0, 128, 128},      {"aqua", 0, 255, 255},       {"magenta", 255, 0, 255},
}};

constexpr float Channel(int v) { return static_cast<float>(v) / 255.0f; }

}  // namespace

bool Color::TryParseHtmlString(std::string_view text, Color& out) {
    if (text.empty()) return false;
    if (text.front() != '#') {
        for (const Named& n : kNamed)
            if (SameLetters(text, n.name)) {
                out = Color(Channel(n.r), Channel(n.g), Channel(n.b), 1);
                return true;
            }
        return false;
    }
    const std::string_view digits = text.substr(1);
    const size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    // Alpha starts full, so the forms with 3 or 6 digits come out opaque.
    std::array<int, 4> channel{0, 0, 0, 255};
    // Short forms use one digit per channel, long ones two: "#0F08" gives 0, 255, 0 and 8 × 17 =
    // 136, while "80" in a long form gives 8 × 16 + 0 = 128.
    const size_t width = n <= 4 ? 1 : 2;
    for (size_t i = 0; i * width < n; ++i) {
        int v = 0;
        for (size_t k = 0; k < width; ++k) {
            const int d = HexDigit(digits[i * width + k]);
            // Nothing has been written to out yet, so a bad digit late in the text leaves no
            // half-set colour.
            if (d < 0) return false;
            v = v * 16 + d;
        }
        channel[i] = width == 1 ? v * 17 : v;  // "F" stands for "FF"
    }
    out = Color(Channel(channel[0]), Channel(channel[1]), Channel(channel[2]), Channel(channel[3]));
    return true;
}

}  // namespace Engine
