#pragma once
// Truncation of time values toward zero into integers that never wraps: a value
// beyond the target's range gives the range's end, one that is not a number gives 0.
#include <cmath>
#include <cstdint>
#include <limits>

namespace GameFramework {
namespace TimeTruncation {

inline int64_t ToInt64(double value) {
    if (std::isnan(value)) return 0;
    // 2^63, the first double beyond the int64 range.
    constexpr double kLimit = 9223372036854775808.0;
    if (value >= kLimit) return std::numeric_limits<int64_t>::max();
    if (value <= -kLimit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

inline int ClampToInt(int64_t value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

inline int ToInt(double value) { return ClampToInt(ToInt64(value)); }

}  // namespace TimeTruncation
}  // namespace GameFramework
