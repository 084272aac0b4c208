// The checkpoint race in the real city has a guiding arrow of its own over the car, which
// turns towards the shown checkpoint and goes when the race is done.
#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/prefs/Prefs.h"
#include "game/missions/WaypointController.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

class CityRaceArrow : public WorldTest {};

TEST_F(CityRaceArrow, TheRaceTurnsTheArrowOverTheCarTowardsItsCheckpoint) {
    Prefs::setInt("Mode", 2);
    loadScene("City");
    stepSeconds(2);
    GameObject* holder = at("/MainCamera/RaceArrow");
    ASSERT_NE(holder, nullptr);
    ASSERT_TRUE(holder->activeInHierarchy());
    auto* race = at("/Race/Checkpoints")->getComponent<WaypointController>();
    ASSERT_NE(race, nullptr);
    ASSERT_TRUE(race->waypointArrow);
    EXPECT_EQ(race->waypointArrow->parent(), &holder->transform());
    const Transform& arrow = *race->waypointArrow;
    const Vec3 checkpoint = at("/Race/Checkpoints/Waypoint 1")->transform().position();
    EXPECT_GT(glm::dot(arrow.forward(), glm::normalize(checkpoint - arrow.position())), 0.99f);
}

TEST_F(CityRaceArrow, OutsideTheRaceTheRaceArrowStaysHidden) {
    for (const int mode : {1, 3}) {
        Prefs::setInt("Mode", mode);
        loadScene("City");
        step(2);
        GameObject* holder = at("/MainCamera/RaceArrow");
        ASSERT_NE(holder, nullptr);
        EXPECT_FALSE(holder->activeInHierarchy()) << mode;
    }
}

} // namespace
