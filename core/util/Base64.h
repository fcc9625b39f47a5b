#pragma once
// Standard Base64 (A-Z, a-z, 0-9, "+", "/", "=" padding, no line breaks).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace GameFramework::Base64 {

std::string Encode(std::span<const uint8_t> bytes);
inline std::string Encode(std::string_view bytes) {
    return Encode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// Strict: the length a multiple of 4, only the alphabet, "=" only as the last one
// or two characters, and the bits a padded group leaves over zero. Nothing for
// any other text.
std::optional<std::vector<uint8_t>> Decode(std::string_view text);

}  // namespace GameFramework::Base64
