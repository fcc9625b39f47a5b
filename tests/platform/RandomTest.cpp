// The engine random source: deterministic for a seed, ranges within bounds.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Random.h"
#include "tests/platform/PlatformTestUtil.h"

using namespace Engine;
using namespace PlatformTest;

namespace {

class RandomTest : public PlatformFixture {};

TEST_F(RandomTest, RandomIsDeterministicForASeed) {
    Random::InitState(7);
    std::vector<float> a;
    for (int i = 0; i < 5; ++i) a.push_back(Random::value());
    // The same seed restarts the sequence, so the floats must match exactly, without a tolerance.
    Random::InitState(7);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::value(), a[i]);
    for (int i = 0; i < 1000; ++i) {
        // The integer range leaves out its upper bound, giving -3 to 3, while the float range
        // below may return 2.0.
        const int r = Random::Range(-3, 4);
        EXPECT_GE(r, -3);
        EXPECT_LT(r, 4);
        const float f = Random::Range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
    }
    // An empty range gives its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

}  // namespace
