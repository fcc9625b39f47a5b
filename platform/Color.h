#pragma once
// A colour with float channels 0..1, and one with 8-bit channels.
#include <cstdint>
#include <string_view>

namespace Engine {
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    constexpr bool operator==(const Color&) const = default;
    // An HTML colour text, as the engine reads it: "#RGB", "#RGBA", "#RRGGBB" or
    // "#RRGGBBAA" (hex digits of either case; a missing alpha is opaque), or a colour
    // name (red, cyan, blue, darkblue, lightblue, purple, yellow, lime, fuchsia, white,
    // silver, grey, gray, black, orange, brown, maroon, green, olive, navy, teal, aqua,
    // magenta; either case). False, and out unchanged, for any other text.
    static bool TryParseHtmlString(std::string_view text, Color& out);
};

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr bool operator==(const Color32&) const = default;
    // Each channel clamped to 0..1, times 255, rounded to the nearest (halves to even).
    static Color32 From(const Color& c);
};
}  // namespace Engine
