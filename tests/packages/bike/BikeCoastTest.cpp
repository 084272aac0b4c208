// A bike rolling on without throttle or brake, turning at full lock or held at a steady lean,
// on a flat ground: it keeps its speed at most and never gains any. A freely rolling wheel has
// nothing to push the bike along with, whichever way the wheel is turned or the bike leans.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "packages/bike/BikeController.h"
#include "packages/bike/BikeInput.h"
#include "BikeFixture.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

struct CoastCase {
    const char* bike;
    float kmh;
    float steer; // hzInput held while coasting
    float lean;  // leanInput held while coasting
};

TEST_F(BikeRide, CoastingWithoutThrottleNeverGainsSpeedTurningOrLeaning) {
    const CoastCase cases[] = {
        {"Motorbike", 10, 1.0f, 0.0f},  {"Motorbike", 10, -1.0f, 0.0f}, {"Motorbike", 30, 1.0f, 0.0f},
        {"Motorbike", 40, 0.0f, 1.0f},  {"Motorbike", 60, 0.5f, 0.0f},  {"Bicycle", 10, 1.0f, 0.0f},
        {"Bicycle", 10, -1.0f, 0.0f},   {"Bicycle", 20, 0.0f, -1.0f},   {"Bicycle", 20, 0.6f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bike) + " at " + std::to_string(c.kmh) + " km/h, steer " +
                     std::to_string(c.steer) + ", lean " + std::to_string(c.lean));
        ride(c.bike);
        launch(c.kmh / 3.6f);
        step(2);
        const float v0 = glm::length(rb->velocity());
        ASSERT_GT(v0, 0.8f * c.kmh / 3.6f);
        input->hzInput = c.steer;
        input->leanInput = c.lean;
        float fastest = v0, leanest = 0;
        for (int i = 0; i < 60 * 4 && !bike->crashed; ++i) {
            step(1);
            fastest = std::max(fastest, glm::length(rb->velocity()));
            leanest = std::max(leanest, std::abs(bike->leanAngle()));
        }
        EXPECT_LE(fastest, v0 * 1.02f + 0.05f) << "gained speed from " << v0 * 3.6f << " to " << fastest * 3.6f << " km/h";
        EXPECT_LE(glm::length(rb->velocity()), v0 + 0.05f);
        // It rolled on rather than stopping dead: only rolling resistance and the turn slow it.
        EXPECT_GT(glm::length(rb->velocity()), 0.3f * v0);
        EXPECT_GT(leanest, 2.0f) << "the case leans the bike";
    }
}

} // namespace
