#pragma once
// The engine's shared random generator (main thread). Seedable for determinism.
#include <cstdint>

namespace Engine {

class Random {
public:
    static void InitState(uint32_t seed);
    // Uniform in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform in [min, max): max excluded (min when max <= min).
    static int Range(int min, int max);
    // Uniform in [0, 1].
    static float value();
};

}  // namespace Engine
