// Every car preset rolling on without throttle or brake on the flat test track, straight ahead
// and at full lock: it keeps its speed at most and never gains any.
#include "CarFixture.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

using namespace citydrive;
using namespace citydrive::test;

namespace {

constexpr CarPreset kAllPresets[] = {CarPreset::Compact, CarPreset::Coupe, CarPreset::Sedan, CarPreset::Muscle,
                                     CarPreset::Super};

class CarCoast : public CarTest {};

TEST_F(CarCoast, CoastingWithoutThrottleNeverGainsSpeedStraightOrAtFullLock) {
    for (CarPreset p : kAllPresets) {
        for (float steer : {0.0f, 1.0f, -1.0f}) {
            SCOPED_TRACE(std::string(carPresetName(p)) + ", steer " + std::to_string(steer));
            VehicleController* car = spawn(p, {0, 0, -150});
            ASSERT_GT(accelerateTo(*car, 40), 0);
            car->setInputs(steer, 0, 0, 0);
            const float v0 = glm::length(car->body()->velocity());
            float fastest = v0;
            runUntil(
                [&] {
                    fastest = std::max(fastest, glm::length(car->body()->velocity()));
                    return false;
                },
                4);
            EXPECT_LE(fastest, v0 * 1.02f + 0.05f) << "gained speed from " << v0 * 3.6f << " to " << fastest * 3.6f << " km/h";
            EXPECT_LT(glm::length(car->body()->velocity()), v0);
            EXPECT_GT(glm::length(car->body()->velocity()), 0.3f * v0) << "it rolls on";
            EXPECT_EQ(car->groundedWheelCount(), 4);
            World::destroyImmediate(&car->gameObject());
        }
    }
}

} // namespace
