// The vibration package: every buzz is recorded with its game time and handed to the output.
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "packages/vibration/Vibration.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

class VibrationTest : public WorldTest {};

TEST_F(VibrationTest, EachBuzzIsRecordedAndPassedToTheOutput) {
    std::vector<int> sent;
    Vibration::setOutput([&](int ms) { sent.push_back(ms); });
    Vibration::vibrate(30);
    step(3);
    Vibration::vibrate(-5); // a negative length is no length
    ASSERT_EQ(Vibration::requests().size(), 2u);
    EXPECT_EQ(Vibration::requests()[0].milliseconds, 30);
    EXPECT_EQ(Vibration::requests()[1].milliseconds, 0);
    EXPECT_NEAR(Vibration::requests()[1].time - Vibration::requests()[0].time, 3 * kFrame, 1e-6);
    EXPECT_EQ(sent, (std::vector<int>{30, 0}));
    Vibration::clearRequests();
    EXPECT_TRUE(Vibration::requests().empty());
}

TEST_F(VibrationTest, ALongGameKeepsOnlyTheNewestRequests) {
    for (int i = 0; i < 10000; ++i) Vibration::vibrate(i);
    const auto& kept = Vibration::requests();
    EXPECT_LE(kept.size(), 4096u);
    EXPECT_GE(kept.size(), 2048u);
    EXPECT_EQ(kept.back().milliseconds, 9999);
    // The count goes on over what was let go of.
    EXPECT_EQ(Vibration::requestCount(), 10000);
}

} // namespace
