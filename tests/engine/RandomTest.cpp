// The engine's random source: seeded runs repeat themselves, ranges keep to their bounds, and
// the engine's reset puts the source back to where a fresh process starts, so that what a test
// draws does not depend on which tests ran before it in the same process (a suite binary run
// filtered or shuffled reproduces what ctest saw).
#include "engine/Random.h"

#include "engine/Engine.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace citydrive;
using namespace citydrive::test;

namespace {

// A few draws of each kind, as text (floats with all their digits).
std::string draws() {
    std::ostringstream out;
    out.precision(9);
    for (int i = 0; i < 4; ++i) out << Random::range(0, 1000) << ' ';
    for (int i = 0; i < 4; ++i) out << Random::value() << ' ';
    for (int i = 0; i < 4; ++i) out << Random::range(-5.0f, 5.0f) << ' ';
    return out.str();
}

class RandomSource : public WorldTest {};

TEST_F(RandomSource, TheSameSeedDrawsTheSameNumbersAndAnotherSeedOthers) {
    Random::seed(7);
    const std::string first = draws();
    Random::seed(7);
    EXPECT_EQ(draws(), first);
    Random::seed(8);
    EXPECT_NE(draws(), first);
}

TEST_F(RandomSource, RangesKeepToTheirBoundsAndReachThem) {
    Random::seed(3);
    std::set<int> ints;
    float lowest = 1, highest = 0;
    for (int i = 0; i < 5000; ++i) {
        ints.insert(Random::range(-2, 3));
        const float v = Random::value();
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_EQ(ints, (std::set<int>{-2, -1, 0, 1, 2})) << "the top of an int range is left out";
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, 1.0f);
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
    // An empty or upside-down range gives its lower end and draws nothing.
    const std::string next = [] {
        Random::seed(3);
        return draws();
    }();
    Random::seed(3);
    EXPECT_EQ(Random::range(4, 4), 4);
    EXPECT_EQ(Random::range(9, 2), 9);
    EXPECT_EQ(draws(), next);
}

// Also run by the test below in other company; it prints what it drew first so that the runs
// can be compared.
TEST_F(RandomSource, TheEngineResetDrawsWhatAFreshProcessDraws) {
    const std::string fresh = draws(); // the fixture has just reset the engine
    std::printf("first draws: %s\n", fresh.c_str());
    std::fflush(stdout);
    Random::seed(99);
    draws();
    for (int i = 0; i < 1000; ++i) Random::value();
    Engine::resetAll();
    EXPECT_EQ(draws(), fresh);
    // The draws do vary: equal texts above are not a constant source.
    Engine::resetAll();
    std::set<int> seen;
    for (int i = 0; i < 20; ++i) seen.insert(Random::range(0, 1000));
    EXPECT_GT(seen.size(), 10u);
}

// The test binary runs itself: the test above alone, then after the suite's other tests,
// shuffled in several orders and repeated. It passes and draws the same first numbers every time.
TEST_F(RandomSource, ATestDrawsTheSameWhateverRanBeforeItInItsProcess) {
    const std::string self = "/proc/self/exe";
    const std::string alone = "--gtest_filter=RandomSource.TheEngineResetDrawsWhatAFreshProcessDraws";
    const std::string company = "--gtest_filter=RandomSource.*-RandomSource.ATestDraws*";
    const std::vector<std::vector<std::string>> runs = {
        {alone},
        {company},
        {company, "--gtest_shuffle", "--gtest_random_seed=1", "--gtest_repeat=3"},
        {company, "--gtest_shuffle", "--gtest_random_seed=2", "--gtest_repeat=3"},
        {company, "--gtest_shuffle", "--gtest_random_seed=3", "--gtest_repeat=3"},
    };
    std::string expected;
    for (const auto& args : runs) {
        std::string what;
        for (const auto& a : args) what += a + " ";
        SCOPED_TRACE(what);
        const RunResult r = runProgram(self, args);
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        std::istringstream lines(r.out);
        int found = 0;
        for (std::string line; std::getline(lines, line);) {
            if (!line.starts_with("first draws: ")) continue;
            ++found;
            if (expected.empty()) expected = line;
            EXPECT_EQ(line, expected);
        }
        const int times = args.size() > 1 ? 3 : 1;
        EXPECT_EQ(found, times) << r.out;
    }
}

} // namespace
