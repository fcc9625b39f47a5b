#include "core/util/RandomHelper.h"

#include <sys/random.h>

#include <cerrno>
#include <chrono>
#include <unordered_map>

#include "core/log/CLog.h"
#include "core/util/UtilityText.h"

namespace GameFramework {
namespace {

// 4 bytes of the operating system's cryptographic source, least significant first.
uint32_t CryptographicSeed() {
    uint8_t bytes[4] = {0, 0, 0, 0};
    size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            // No entropy source: fall back to the clock rather than a fixed seed.
            return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        }
        got += static_cast<size_t>(n);
    }
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

}  // namespace

std::mt19937& RandomHelper::Generator() {
    static std::mt19937 generator(CryptographicSeed());
    return generator;
}

int RandomHelper::Random(int min, int max) {
    if (min > max) throw std::out_of_range("'minValue' cannot be greater than maxValue.");
    return std::uniform_int_distribution<int>(min, max)(Generator());
}

int RandomHelper::Random(std::span<const int> range) {
    if (range.empty()) throw std::invalid_argument("The range holds no value.");
    if (range.size() == 1) return range[0];
    return Random(range[0], range[1]);
}

bool RandomHelper::RandomPercent(int percent) { return Random(0, 99) < percent; }

std::optional<std::vector<int>> RandomHelper::Randoms(int count, int min, int max) {
    const int64_t span = static_cast<int64_t>(max) - static_cast<int64_t>(min);
    if (span < count) {
        CLog::GFDefaultLog(Utility::Text::Format("随机次数[{0}]大于区间值[{1}]", count, span));
        return std::nullopt;
    }
    if (max < min) {
        CLog::GFDefaultLog(Utility::Text::Format("随机区间值错误[{0}]小于[{1}]", max, min));
        return std::nullopt;
    }
    // Draws without repetition from the pool min .. max - 1. The pool is kept
    // virtual (only the positions moved by earlier draws are stored), so a wide
    // range costs no memory; each draw is uniform over the values not yet drawn.
    std::vector<int> result;
    if (count <= 0) return result;
    result.reserve(static_cast<size_t>(count));
    std::unordered_map<int64_t, int64_t> moved;
    auto at = [&](int64_t i) {
        auto it = moved.find(i);
        return it == moved.end() ? i : it->second;
    };
    int64_t size = span;
    for (int k = 0; k < count; ++k) {
        const int64_t i = std::uniform_int_distribution<int64_t>(0, size - 1)(Generator());
        result.push_back(static_cast<int>(min + at(i)));
        moved[i] = at(size - 1);
        --size;
    }
    return result;
}

int64_t RandomHelper::RandomBelow(int64_t bound) {
    return std::uniform_int_distribution<int64_t>(0, bound - 1)(Generator());
}

void RandomHelper::LogWeightListMissing() { CLog::Error("权重随机集合不能为空"); }

}  // namespace GameFramework
