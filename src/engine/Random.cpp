#include "engine/Random.h"

#include <random>

namespace citydrive {
namespace {
constexpr std::uint64_t kStartSeed = 12345;

std::mt19937_64& generator() {
    static std::mt19937_64 g(kStartSeed);
    return g;
}
// Uniform integer without std::uniform_int_distribution, whose output differs between
// standard libraries; this keeps seeded runs identical under GCC and Clang builds.
std::uint64_t below(std::uint64_t n) {
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
    std::uint64_t x;
    do x = generator()(); while (x >= limit);
    return x % n;
}
} // namespace

void Random::seed(std::uint64_t s) { generator().seed(s); }
void Random::reset() { seed(kStartSeed); }

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + static_cast<int>(below(static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo)));
}

float Random::value() { return static_cast<float>(generator()() >> 40) / static_cast<float>((1u << 24) - 1); }

float Random::range(float lo, float hi) { return lo + (hi - lo) * value(); }

} // namespace citydrive
