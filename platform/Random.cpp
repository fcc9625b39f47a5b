/*
 * Draws numbers from one shared state, so the same seed and order of calls give the same sequence.
 */
#include "platform/Random.h"

namespace Engine {
namespace {
// xorshift128: small, fast and the same on every machine.
struct State {
    uint32_t x = 123456789, y = 362436069, z = 521288629, w = 88675123;
    uint32_t Next() {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
};
State g_state;
}  // namespace

void Random::InitState(uint32_t seed) {
    g_state.x = seed;
    g_state.y = g_state.x * 1812433253u + 1;
    g_state.z = g_state.y * 1812433253u + 1;
    g_state.w = g_state.z * 1812433253u + 1;
    // Shifts and xors of four zeros give only zeros, so one word must be nonzero.
    if ((g_state.x | g_state.y | g_state.z | g_state.w) == 0) g_state.w = 1;
}

float Random::value() { return static_cast<float>(g_state.Next() & 0x7FFFFF) / static_cast<float>(0x7FFFFF); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Worked out in 64 bits because the span can exceed an int: from -2000000000 to 2000000000 it
    // is 4000000000.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(g_state.Next() % span));
}

}  // namespace Engine
