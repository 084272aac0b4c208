#pragma once
// The engine's seedable random source. One process-wide generator: with the same seed
// and the same calls, a run draws the same numbers (headless runs are repeatable).
#include <cstdint>

namespace citydrive {

class Random {
public:
    static void seed(std::uint64_t seed);
    // Back to the seed the process starts with (Engine::resetAll), so that what a test draws
    // does not depend on what ran before it in the same process.
    static void reset();
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float range(float minInclusive, float maxInclusive);
    static float value(); // [0, 1]
};

} // namespace citydrive
