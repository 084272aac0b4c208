// The contact pair index against a standard map: the same answers after long runs of
// insertions, overwrites and removals (removals close their gaps, so later keys stay found).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>

#include "engine/physics/PairIndex.h"

using citydrive::physics_detail::PairIndex;

namespace {

std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) { return (static_cast<std::uint64_t>(a) << 32) | b; }

TEST(PairIndex, AgreesWithAMapThroughInsertsOverwritesAndRemovals) {
    struct Run {
        const char* name;
        std::uint32_t serials; // keys are pairs of serials 1..serials
        int operations;
        int eraseOneIn; // one operation in this many is a removal
    } runs[] = {
        {"few keys, many removals", 12, 20000, 2},
        {"many keys, grows often", 400, 60000, 5},
        {"mostly inserts", 2000, 40000, 50},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.name);
        std::mt19937 rng(7);
        std::uniform_int_distribution<std::uint32_t> serial(1, r.serials);
        PairIndex index;
        std::unordered_map<std::uint64_t, std::size_t> expected;
        for (int op = 0; op < r.operations; ++op) {
            const std::uint64_t k = pairKey(serial(rng), serial(rng));
            if (static_cast<int>(rng() % static_cast<unsigned>(r.eraseOneIn)) == 0) {
                index.erase(k);
                expected.erase(k);
            } else {
                index.set(k, static_cast<std::size_t>(op));
                expected[k] = static_cast<std::size_t>(op);
            }
            const std::uint64_t probe = pairKey(serial(rng), serial(rng));
            const auto it = expected.find(probe);
            ASSERT_EQ(index.find(probe), it == expected.end() ? PairIndex::kMissing : it->second) << "operation " << op;
        }
        ASSERT_EQ(index.size(), expected.size());
        for (const auto& [k, v] : expected) ASSERT_EQ(index.find(k), v);
        index.clear();
        EXPECT_EQ(index.size(), 0u);
        for (const auto& [k, v] : expected) ASSERT_EQ(index.find(k), PairIndex::kMissing);
    }
}

TEST(PairIndex, KeyZeroIsNeverStored) {
    PairIndex index;
    index.set(0, 5);
    EXPECT_EQ(index.find(0), PairIndex::kMissing);
    EXPECT_EQ(index.size(), 0u);
}

} // namespace
