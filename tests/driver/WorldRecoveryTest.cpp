// The player's car leaving the world in play (here: driven off the map, where there is no
// ground) is brought back onto the road nearest where it left, upright and at rest, instead of
// falling for ever.
#include "driver/Teleport.h"
#include "engine/Log.h"
#include "engine/WorldBounds.h"
#include "engine/physics/Rigidbody.h"
#include "game/city/RoadGraph.h"
#include "game/vehicles/DrivenVehicle.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace citydrive;
using namespace citydrive::test;

namespace {

using WorldRecovery = WorldTest;

TEST_F(WorldRecovery, ThePlayersCarThatFallsOffTheWorldIsPutBackOnTheNearestRoad) {
    loadScene("City");
    Transform* car = drivenVehicle();
    ASSERT_NE(car, nullptr);
    const RoadNetwork* roads = RoadGraph::active();
    ASSERT_NE(roads, nullptr);
    // Past the city's east edge, where nothing holds it up.
    const Vec3 offTheMap{1500, 5, 40};
    teleportObject(car->gameObject(), offTheMap, 90);
    const RoadPlace nearestToEdge = roads->nearest(offTheMap);
    stepSeconds(9); // 200 m of fall take about 6.4 s
    EXPECT_EQ(Log::count("left the world"), 1u);
    EXPECT_EQ(Log::count("put back on the road"), 1u);
    const Vec3 p = car->position();
    const RoadPlace onRoad = roads->nearest(p);
    EXPECT_LT(onRoad.distance, 1.0f) << "on a road";
    EXPECT_LT(glm::length(onRoad.point - nearestToEdge.point), 1.0f) << "the one nearest where it left";
    EXPECT_GT(p.y, -1.0f);
    EXPECT_LT(p.y, 3.0f) << "resting on it, not falling again";
    EXPECT_GT(car->up().y, 0.9f) << "upright";
    if (auto* body = car->gameObject().getComponent<Rigidbody>()) {
        EXPECT_LT(glm::length(body->velocity()), 1.0f) << "at rest";
    }
}

} // namespace
