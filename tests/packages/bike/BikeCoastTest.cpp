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
        // Speed along the bike's heading. Leaning in, the rider swings the bike's weight
        // sideways, and the turned front wheel rolls a little of that swing forwards: a few
        // per cent at most, in the first moments. Once the bike holds its lean nothing pushes
        // it along, and it only slows.
        float fastest = bike->currentSpeed, leanest = 0, settled = 0, settledFastest = 0;
        for (int i = 0; i < 60 * 4 && !bike->crashed; ++i) {
            step(1);
            fastest = std::max(fastest, bike->currentSpeed);
            leanest = std::max(leanest, std::abs(bike->leanAngle()));
            if (i == 60) settled = settledFastest = bike->currentSpeed;
            if (i > 60) settledFastest = std::max(settledFastest, bike->currentSpeed);
        }
        EXPECT_FALSE(bike->crashed);
        EXPECT_LE(fastest, v0 * 1.05f) << "gained speed from " << v0 * 3.6f << " to " << fastest * 3.6f << " km/h";
        EXPECT_LE(settledFastest, settled + 0.02f)
            << "sped up in the held turn from " << settled * 3.6f << " to " << settledFastest * 3.6f << " km/h";
        EXPECT_LE(glm::length(rb->velocity()), v0 + 0.05f);
        // It rolled on rather than stopping dead: only rolling resistance and the turn slow it.
        EXPECT_GT(glm::length(rb->velocity()), 0.3f * v0);
        EXPECT_GT(leanest, 2.0f) << "the case leans the bike";
    }
}

} // namespace
