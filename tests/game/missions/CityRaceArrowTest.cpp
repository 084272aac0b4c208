// The checkpoint race in the real city has a guiding arrow of its own over the car, which
// turns towards the shown checkpoint and goes when the race is done.
#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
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
    GameObject* holder = at("/ArrowRig/RaceArrow");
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

// A stand-in car (a kinematic body tagged "car", moved by its transform) driven through the
// race's real checkpoint triggers, one after the other.
TEST_F(CityRaceArrow, TheArrowGoesWhenTheRaceIsDoneAndStaysGone) {
    Prefs::setInt("Mode", 2);
    loadScene("City");
    stepSeconds(1);
    GameObject* car = World::createObject("ProbeCar");
    car->setTag("car");
    car->transform().setPosition({0, -50, 0});
    car->addComponent<Rigidbody>()->setKinematic(true);
    car->addComponent<BoxCollider>()->setSize({1.8f, 1.4f, 4.2f});
    auto* race = at("/Race/Checkpoints")->getComponent<WaypointController>();
    ASSERT_NE(race, nullptr);
    const int total = race->TotalWaypoints;
    ASSERT_EQ(total, 21);
    for (int n = 1; n <= total; ++n) {
        SCOPED_TRACE("checkpoint " + std::to_string(n));
        ASSERT_TRUE(race->currentWaypoint);
        const Transform& checkpoint = *race->currentWaypoint;
        ASSERT_EQ(checkpoint.gameObject().name(), "Waypoint " + std::to_string(n));
        // Until the last checkpoint is passed the arrow is over the car, pointing the way.
        ASSERT_TRUE(race->waypointArrow);
        EXPECT_EQ(race->waypointArrow->parent(), &at("/ArrowRig/RaceArrow")->transform());
        car->transform().setPosition(checkpoint.position() + Vec3(0, 0.8f, 0));
        step(3);
        car->transform().setPosition({0, -50, 0}); // out of the trigger again
        step(3);
    }
    EXPECT_TRUE(at("/Canvas/RankingWindow")->activeInHierarchy()) << "the race did not finish";
    // Gone at once, and not brought back by a chain looking for an arrow in later frames.
    for (const double later : {0.0, 2.0}) {
        SCOPED_TRACE(testing::Message() << later << " s after the finish");
        stepSeconds(later);
        EXPECT_FALSE(race->waypointArrow);
        EXPECT_EQ(World::find("Waypoint Arrow"), nullptr);
        EXPECT_EQ(at("/ArrowRig/RaceArrow")->transform().childCount(), 0u);
    }
}

TEST_F(CityRaceArrow, OutsideTheRaceTheRaceArrowStaysHidden) {
    for (const int mode : {1, 3}) {
        Prefs::setInt("Mode", mode);
        loadScene("City");
        step(2);
        GameObject* holder = at("/ArrowRig/RaceArrow");
        ASSERT_NE(holder, nullptr);
        EXPECT_FALSE(holder->activeInHierarchy()) << mode;
    }
}

} // namespace
