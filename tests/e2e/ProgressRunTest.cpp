// End to end through the game binary: the distance driven in the City reaches the main menu
// once however often the game was paused on the way, and a car bought in the garage is chosen
// and the City is driven after it.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>

#include "engine/prefs/PrefsStore.h"
#include "FixtureScripts.h"
#include "support/Process.h"

namespace citydrive::test {
namespace {

std::string tail(const std::string& s) { return s.substr(s.size() > 3000 ? s.size() - 3000 : 0); }

TEST(ProgressRunTest, AKilometreDrivenAndTwoPausesReachTheMainMenuOnce) {
    TempDir data;
    const RunResult r = playScript(data, "distance_pauses.txt");
    ASSERT_EQ(r.exitCode, 0) << r.err << "\n" << tail(r.out);
    const auto trip = dumped(r.out, "/Canvas/DriveUi/SpeedPanel/Trip");
    const auto menu = dumped(r.out, "/Canvas/MainPage/DistancePanel/TotalKm");
    ASSERT_TRUE(trip && menu) << tail(r.out);
    const float driven = std::stof(*trip);
    EXPECT_GE(driven, 1.0f) << "a kilometre in the game's unit";
    PrefsStore store;
    ASSERT_TRUE(store.open(data.path()));
    const float saved = store.getFloat("SaveKilomater", -1);
    // Saved at each pause and on leaving: the trip once, not three times.
    EXPECT_NEAR(saved, driven, 0.05f + 1e-4f);
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.1f KM", saved);
    EXPECT_EQ(*menu, expected);
    // It was paused twice (and the trip saved each time).
    std::size_t pauses = 0;
    for (std::size_t at = r.out.find("Game paused"); at != std::string::npos; at = r.out.find("Game paused", at + 1))
        ++pauses;
    EXPECT_EQ(pauses, 2u);
}

TEST(ProgressRunTest, ACarBoughtInTheGarageIsChosenAndTheCityIsDrivenAfterIt) {
    TempDir data;
    const RunResult r = playScript(data, "garage_buy_drive.txt");
    ASSERT_EQ(r.exitCode, 0) << r.err << "\n" << tail(r.out);
    PrefsStore store;
    ASSERT_TRUE(store.open(data.path()));
    EXPECT_EQ(store.getInt("CarSelected", -1), 1);
    EXPECT_EQ(store.getInt("UnlockCar1", -1), 1);
    EXPECT_EQ(store.getInt("ToatlMoney", -1), 500);
    const auto trip = dumped(r.out, "/Canvas/DriveUi/SpeedPanel/Trip");
    ASSERT_TRUE(trip) << tail(r.out);
    EXPECT_GT(std::stof(*trip), 0.5f);
}

} // namespace
} // namespace citydrive::test
