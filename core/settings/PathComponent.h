#pragma once
// Names that arrive from outside (the game name from the platform, a user id) become
// folder names. Only one plain path component is accepted: letters, digits, '_',
// '-', '.', not "." or "..", at most 64 characters.
#include <cstddef>
#include <string_view>

namespace GameFramework {

inline constexpr size_t kMaxComponentLength = 64;
bool IsSafePathComponent(std::string_view name);

}  // namespace GameFramework
