/*
 * Splits and joins window paths, and cuts long UTF-8 texts at a limit counted in UTF-16 units.
 * Measuring and cutting both step through the text with NextChar, so they agree on where a
 * character ends and how much it counts. The path functions stand apart and compare single bytes
 * only.
 */
#include "debugger/window/StringTools.h"

namespace GameFramework::Debugger {

namespace DebuggerStringToolsDetail {

// The byte length and UTF-16 units of the character starting at i; a malformed
// sequence is one byte and one unit.
void NextChar(std::string_view s, size_t i, size_t& bytes, size_t& units) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t n = 1;
    // The lead byte alone sets the length: 0xE4 announces three bytes. C0, C1 and F5 upwards start
    // no character and stay at one.
    if (b >= 0xC2 && b <= 0xDF) n = 2;
    else if (b >= 0xE0 && b <= 0xEF) n = 3;
    else if (b >= 0xF0 && b <= 0xF4) n = 4;
    if (n > 1) {
        // A sequence cut off by the end of the text counts as one byte, which also keeps the loop
        // below from reading past the end.
        if (i + n > s.size()) n = 1;
        for (size_t k = 1; k < n && n > 1; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) n = 1;
    }
    bytes = n;
    units = n == 4 ? 2 : 1;
}

}  // namespace DebuggerStringToolsDetail

std::vector<std::string> StringTools::GetPaths(const std::string& path) {
    const char sep = path.find('/') != std::string::npos ? '/' : (path.find('\\') != std::string::npos ? '\\' : '\0');
    if (sep == '\0') return {path};
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t at = path.find(sep, start);
        if (at == std::string::npos) {
            out.push_back(path.substr(start));
            return out;
        }
        // Two separators in a row give an empty segment: "a//b" becomes "a", "", "b", and GetPath
        // joins these back to "a//b".
        out.push_back(path.substr(start, at - start));
        start = at + 1;
    }
}

std::string StringTools::GetPath(const std::vector<std::string>& segments) {
    static std::string builder;
    builder.clear();
    for (const std::string& s : segments) {
        builder += s;
        builder += '/';
    }
    if (!builder.empty()) builder.pop_back();
    return builder;
}

size_t StringTools::Utf16Length(std::string_view text) {
    size_t units = 0;
    for (size_t i = 0; i < text.size();) {
        size_t b = 0, u = 0;
        DebuggerStringToolsDetail::NextChar(text, i, b, u);
        i += b;
        units += u;
    }
    return units;
}

size_t StringTools::PrefixBytes(std::string_view text, size_t units) {
    size_t used = 0, i = 0;
    while (i < text.size()) {
        size_t b = 0, u = 0;
        DebuggerStringToolsDetail::NextChar(text, i, b, u);
        // With 3 units allowed, two letters and an emoji stop after 2 bytes, because the emoji's
        // two units would make 4.
        if (used + u > units) break;
        used += u;
        i += b;
    }
    return i;
}

std::string StringTools::GetTextInLimit(const std::string& text) {
    // Every unit takes at least one byte: a text this short is within the limit.
    if (text.size() <= kTextLimit) return text;
    const size_t cut = PrefixBytes(text, kTextLimit);
    if (cut == text.size()) return text;
    return text.substr(0, cut) + kCutMark;
}

}  // namespace GameFramework::Debugger
