// End to end through the game binary, on foot and on the bikes: the scripts of
// tests/fixtures/scripts walk the hero to the bicycle and ride it 200 m and more along a road,
// take the motorbike after its unlock, and switch the motorbike between its models from the
// bike HUD, each time getting off again on foot beside the bike; and the hero, the car and the
// motorbike that fall below the world come back beside or on the nearest road and move on.
#include "FixtureScripts.h"
#include "support/Process.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace citydrive::test {
namespace {

struct Place {
    float x = 0, y = 0, z = 0;
};

// Every place `where PATH` printed for the path, in order.
std::vector<Place> placesOf(const std::string& out, const std::string& path) {
    std::vector<Place> found;
    std::istringstream lines(out);
    const std::string head = path + " at ";
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(head, 0) != 0) continue;
        Place p;
        if (std::sscanf(line.c_str() + head.size(), "%f %f %f", &p.x, &p.y, &p.z) == 3) found.push_back(p);
    }
    return found;
}

float groundDistance(const Place& a, const Place& b) { return std::hypot(a.x - b.x, a.z - b.z); }

std::string tail(const std::string& s) { return s.substr(s.size() > 3000 ? s.size() - 3000 : 0); }

TEST(RideRunTest, OnFootOntoTheBicycleTwoHundredMetresAlongTheRoadAndOffAgain) {
    TempDir data;
    const RunResult r = playScript(data, "bicycle_ride.txt");
    ASSERT_EQ(r.exitCode, 0) << r.err << "\n" << tail(r.out);
    const auto bicycle = placesOf(r.out, "/Bicycle");
    const auto hero = placesOf(r.out, "/ThirdPersonControllerOwn");
    ASSERT_EQ(bicycle.size(), 2u) << tail(r.out);
    ASSERT_EQ(hero.size(), 1u) << tail(r.out);
    EXPECT_GE(groundDistance(bicycle[0], bicycle[1]), 200.0f);
    EXPECT_NEAR(bicycle[1].z, bicycle[0].z, 3.0f) << "off the road";
    // Off on foot, beside it.
    EXPECT_GT(groundDistance(hero[0], bicycle[1]), 0.5f);
    EXPECT_LT(groundDistance(hero[0], bicycle[1]), 3.0f);
}

TEST(RideRunTest, TheMotorbikeUnlockMountsTheHeroOnTheNextFrameForARideAndOff) {
    TempDir data;
    const RunResult r = playScript(data, "motorbike_unlock.txt");
    ASSERT_EQ(r.exitCode, 0) << r.err << "\n" << tail(r.out);
    const auto bike = placesOf(r.out, "/Motorbike");
    const auto hero = placesOf(r.out, "/ThirdPersonControllerOwn");
    ASSERT_EQ(bike.size(), 2u) << tail(r.out);
    ASSERT_EQ(hero.size(), 1u) << tail(r.out);
    EXPECT_GE(groundDistance(bike[0], bike[1]), 20.0f);
    EXPECT_GT(groundDistance(hero[0], bike[1]), 0.5f);
    EXPECT_LT(groundDistance(hero[0], bike[1]), 3.0f);
}

TEST(RideRunTest, TheBikeHudSwitchesTheMotorbikeBetweenItsModelsInPlaceAndEachRides) {
    TempDir data;
    const RunResult r = playScript(data, "motorbike_models.txt");
    ASSERT_EQ(r.exitCode, 0) << r.err << "\n" << tail(r.out);
    const auto motocross = placesOf(r.out, "/Motorbike");
    ASSERT_EQ(motocross.size(), 1u) << tail(r.out);
    Place last = motocross[0];
    for (const char* model : {"/Moped", "/Chopper", "/Pushbike"}) {
        SCOPED_TRACE(model);
        const auto at = placesOf(r.out, model);
        ASSERT_EQ(at.size(), 2u) << tail(r.out);
        EXPECT_LT(groundDistance(at[0], last), 1.0f) << "not where the last model stood";
        EXPECT_GT(groundDistance(at[0], at[1]), 3.0f) << "not ridden";
        EXPECT_NEAR(at[1].z, at[0].z, 1.0f) << "off the road";
        last = at[1];
    }
    EXPECT_NE(dumped(r.out, "/Canvas/BikeControls/Gauges/Speed").value_or("0 Kmph"), "0 Kmph");
    const auto hero = placesOf(r.out, "/ThirdPersonControllerOwn");
    ASSERT_EQ(hero.size(), 1u) << tail(r.out);
    EXPECT_GT(groundDistance(hero[0], last), 0.5f);
    EXPECT_LT(groundDistance(hero[0], last), 3.0f);
}

TEST(RideRunTest, TheHeroTheCarAndTheMotorbikeThatFallOffTheWorldComeBackOnTheRoadAndMoveOn) {
    TempDir data;
    const RunResult r = playScript(data, "world_recovery.txt");
    ASSERT_EQ(r.exitCode, 0) << r.err << "\n" << tail(r.out);
    // The script checked where each came back (beside or on the road along the west edge,
    // x = -300) and its camera; here: each then moved on under the player's controls, along
    // that road.
    for (const char* path : {"/ThirdPersonControllerOwn", "/PlayerCar", "/Motorbike"}) {
        SCOPED_TRACE(path);
        const auto at = placesOf(r.out, path);
        ASSERT_EQ(at.size(), 2u) << tail(r.out);
        EXPECT_LT(std::fabs(at[0].x + 300), 8.0f) << "not by the road nearest where it left";
        EXPECT_NEAR(at[1].x, at[0].x, 1.5f) << "off the road";
        EXPECT_GT(groundDistance(at[0], at[1]), 5.0f) << "did not move on";
    }
}

} // namespace
} // namespace citydrive::test
