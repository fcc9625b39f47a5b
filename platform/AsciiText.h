#pragma once
// ASCII case folding, the one lower-casing every layer uses for names and words:
// 'A'..'Z' become 'a'..'z', every other byte (UTF-8 included) stays as it is.
#include <string>
#include <string_view>

namespace Engine {

inline char AsciiToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = AsciiToLower(c);
    return out;
}

// Whether the ASCII-lower-cased text equals the lower-case word.
inline bool AsciiEqualsLower(std::string_view text, std::string_view lowerWord) {
    if (text.size() != lowerWord.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (AsciiToLower(text[i]) != lowerWord[i]) return false;
    return true;
}

}  // namespace Engine
