// How the car drives, through its four inputs only, on the flat test track with a kerb and a
// ramp: acceleration and braking of every preset, reverse, reset, coasting when disabled,
// standing still, a full-lock turn, kerbs and ramps.
#include "CarFixture.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

using namespace citydrive;
using namespace citydrive::test;

namespace {

constexpr CarPreset kAllPresets[] = {CarPreset::Compact, CarPreset::Coupe, CarPreset::Sedan, CarPreset::Muscle,
                                     CarPreset::Super};

class CarDriving : public CarTest {};

TEST_F(CarDriving, EveryPresetReachesHundredInFourToNineSecondsAndTheyDiffer) {
    double fastest = 1e9, slowest = 0;
    for (CarPreset p : kAllPresets) {
        SCOPED_TRACE(std::string(carPresetName(p)));
        VehicleController* car = spawn(p, {0, 0, -180});
        const double t = accelerateTo(*car, 100);
        EXPECT_GE(t, 4.0);
        EXPECT_LE(t, 9.0);
        // The gearbox has shifted up and the engine runs inside its range.
        EXPECT_GE(car->currentGear(), 2);
        EXPECT_GE(car->engineRpm(), car->settings.idleRpm);
        EXPECT_LE(car->engineRpm(), car->settings.maxRpm);
        // Straight ahead, on its wheels.
        EXPECT_NEAR(car->transform().position().x, 0, 0.5);
        EXPECT_GT(uprightness(*car), 0.98f);
        fastest = std::min(fastest, t);
        slowest = std::max(slowest, t);
        World::destroyImmediate(&car->gameObject());
    }
    // The garage cars feel different.
    EXPECT_GT(slowest - fastest, 1.5);
}

TEST_F(CarDriving, EveryPresetBrakesFromHundredToRestInUnderFortyFiveMetres) {
    for (CarPreset p : kAllPresets) {
        SCOPED_TRACE(std::string(carPresetName(p)));
        VehicleController* car = spawn(p, {0, 0, -180});
        ASSERT_GT(accelerateTo(*car, 100), 0);
        const Vec3 from = car->transform().position();
        car->setInputs(0, 0, 1, 0);
        ASSERT_GT(runUntil([&] { return std::abs(car->speed()) < 0.05f; }, 10), 0);
        const Vec3 to = car->transform().position();
        EXPECT_LT(glm::length(to - from), 45.0f);
        EXPECT_NEAR(to.x, from.x, 1.0f);
        EXPECT_GT(uprightness(*car), 0.98f);
        World::destroyImmediate(&car->gameObject());
    }
}

TEST_F(CarDriving, NegativeThrottleDrivesBackwardsInReverseGear) {
    VehicleController* car = spawn(CarPreset::Sedan, {0, 0, 0});
    EXPECT_EQ(car->currentGear(), 0);
    car->setInputs(0, -1, 0, 0);
    stepSeconds(2);
    EXPECT_LT(car->speed(), -2.0f);
    EXPECT_LT(car->currentGear(), 0);
    EXPECT_LT(car->transform().position().z, -1.0f);
    // Reverse is slow.
    stepSeconds(6);
    EXPECT_LE(car->speedKmh(), -10.0f);
    EXPECT_GE(car->speedKmh(), -car->settings.reverseTopSpeed - 2);
    // Let go: it stops and the gearbox goes to neutral.
    car->setInputs(0, 0, 1, 0);
    stepSeconds(3);
    EXPECT_NEAR(car->speed(), 0, 0.05f);
    car->setInputs(0, 0, 0, 0);
    step(2);
    EXPECT_EQ(car->currentGear(), 0);
}

TEST_F(CarDriving, NegativeThrottleWhileRollingForwardsBrakesBeforeReversing) {
    VehicleController* car = spawn(CarPreset::Compact, {0, 0, -100});
    ASSERT_GT(accelerateTo(*car, 50), 0);
    car->setInputs(0, -1, 0, 0);
    float slowest = car->speed();
    bool reversedWhileRolling = false;
    runUntil(
        [&] {
            if (car->speed() > 1.5f && car->currentGear() < 0) reversedWhileRolling = true;
            slowest = std::min(slowest, car->speed());
            return car->speed() < -1.0f;
        },
        15);
    EXPECT_FALSE(reversedWhileRolling);
    EXPECT_LT(car->speed(), -1.0f);
    EXPECT_LT(car->currentGear(), 0);
}

TEST_F(CarDriving, ResetPutsAToppledCarUprightAboveTheGroundAndStill) {
    VehicleController* car = spawn(CarPreset::Coupe, {0, 0, 0}, 30);
    // Roll it onto its roof.
    car->transform().setPositionAndRotation({0, 2, 0},
                                            math::angleAxis(30, {0, 1, 0}) * math::angleAxis(170, {0, 0, 1}));
    stepSeconds(3);
    ASSERT_LT(uprightness(*car), 0.0f);

    const Vec3 f0 = car->transform().forward();
    const float heading = std::atan2(f0.x, f0.z) * math::kRad2Deg;
    car->resetVehicle();
    EXPECT_GT(uprightness(*car), 0.999f);
    EXPECT_GT(car->transform().position().y, 0.2f);
    EXPECT_NEAR(car->body()->velocity().y, 0, 1e-4f);
    EXPECT_NEAR(glm::length(car->body()->velocity()), 0, 1e-4f);
    EXPECT_EQ(car->currentGear(), 0);
    // It keeps its heading and comes to rest on its wheels.
    const Vec3 f = car->transform().forward();
    EXPECT_NEAR(std::atan2(f.x, f.z) * math::kRad2Deg, heading, 1);
    stepSeconds(2);
    EXPECT_GT(uprightness(*car), 0.99f);
    EXPECT_EQ(car->groundedWheelCount(), 4);
    EXPECT_NEAR(car->speed(), 0, 0.05f);
}

TEST_F(CarDriving, DisabledControllerCoastsWithoutDriveOrBrake) {
    VehicleController* car = spawn(CarPreset::Muscle, {0, 0, -150});
    ASSERT_GT(accelerateTo(*car, 60), 0);
    car->setEnabled(false);
    // Inputs are still set, but a disabled controller applies none of them.
    car->setInputs(0.5f, 1, 0, 0);
    const float v0 = car->speed();
    stepSeconds(3);
    for (const auto& w : car->wheels) {
        EXPECT_EQ(w.wheel->motorTorque, 0);
        EXPECT_EQ(w.wheel->brakeTorque, 0);
        EXPECT_EQ(w.wheel->steerAngle, 0);
    }
    EXPECT_LT(car->speed(), v0);         // no drive
    EXPECT_GT(car->speed(), 0.75f * v0); // no brake: it rolls on
    EXPECT_NEAR(car->transform().position().x, 0, 0.5);
}

TEST_F(CarDriving, StandsStillOnAFlatRoadWithoutJitter) {
    for (CarPreset p : {CarPreset::Compact, CarPreset::Super}) {
        SCOPED_TRACE(std::string(carPresetName(p)));
        VehicleController* car = spawn(p, {20, 0, 0}, 0, 2);
        const Vec3 p0 = car->transform().position();
        float maxMove = 0, maxSpin = 0;
        runUntil(
            [&] {
                maxMove = std::max(maxMove, glm::length(car->transform().position() - p0));
                maxSpin = std::max(maxSpin, glm::length(car->body()->angularVelocity()));
                return false;
            },
            10);
        EXPECT_LT(maxMove, 0.01f);
        EXPECT_LT(maxSpin, 0.1f); // no visible rocking
        EXPECT_EQ(car->currentGear(), 0);
        World::destroyImmediate(&car->gameObject());
    }
}

TEST_F(CarDriving, CreepsAtWalkingPaceSmoothly) {
    VehicleController* car = spawn(CarPreset::Compact, {20, 0, 0});
    // A feather of throttle: the car moves off slowly and evenly, without bouncing.
    car->setInputs(0, 0.05f, 0, 0);
    stepSeconds(2);
    float minV = 1e9f, maxV = -1e9f, maxPitch = 0;
    runUntil(
        [&] {
            minV = std::min(minV, car->speed());
            maxV = std::max(maxV, car->speed());
            maxPitch = std::max(maxPitch, std::abs(car->body()->angularVelocity().x));
            return false;
        },
        2);
    EXPECT_GT(minV, 0.0f);
    EXPECT_LT(maxPitch, 0.2f);
    EXPECT_GT(uprightness(*car), 0.99f);
}

TEST_F(CarDriving, FullLockTurnAtSixtyDoesNotRollOver) {
    for (CarPreset p : kAllPresets) {
        SCOPED_TRACE(std::string(carPresetName(p)));
        VehicleController* car = spawn(p, {0, 0, -150});
        ASSERT_GT(accelerateTo(*car, 60), 0);
        car->setInputs(1, 0.6f, 0, 0);
        float lowest = 1, turned = 0;
        Vec3 lastF = car->transform().forward();
        runUntil(
            [&] {
                lowest = std::min(lowest, uprightness(*car));
                const Vec3 f = car->transform().forward();
                turned += std::asin(std::clamp(glm::cross(lastF, f).y, -1.0f, 1.0f)) * math::kRad2Deg;
                lastF = f;
                return false;
            },
            5);
        EXPECT_GT(lowest, 0.85f); // leans a little at most
        // Turned right (towards +x from +z) through more than a quarter circle; at this speed
        // the tyres' grip, not the lock, sets how tight the turn is.
        EXPECT_GT(turned, 90.0f);
        EXPECT_EQ(car->groundedWheelCount(), 4);
        World::destroyImmediate(&car->gameObject());
    }
}

TEST_F(CarDriving, DrivesOverAKerb) {
    VehicleController* car = spawn(CarPreset::Compact, {kKerbX, 0, kKerbStartZ - 12});
    car->setInputs(0, 0.35f, 0, 0);
    float highest = 0, lowest = 1;
    const double t = runUntil(
        [&] {
            highest = std::max(highest, car->transform().position().y);
            lowest = std::min(lowest, uprightness(*car));
            return car->transform().position().z > kKerbStartZ + kKerbDepth + 8;
        },
        15);
    EXPECT_GT(t, 0) << "stuck at z = " << car->transform().position().z;
    EXPECT_GT(highest, 0.1f); // it went up onto the kerb, not through it
    EXPECT_GT(lowest, 0.9f);
    EXPECT_GT(car->speed(), 1.0f);
}

TEST_F(CarDriving, DrivesUpARampOntoAPlateau) {
    VehicleController* car = spawn(CarPreset::Sedan, {kRampX, 0, kRampStartZ - 15});
    car->setInputs(0, 0.5f, 0, 0);
    float lowest = 1;
    const double t = runUntil(
        [&] {
            lowest = std::min(lowest, uprightness(*car));
            return car->transform().position().z > kRampStartZ + kRampLength + 6;
        },
        15);
    EXPECT_GT(t, 0) << "stuck at z = " << car->transform().position().z;
    car->setInputs(0, 0, 1, 0);
    stepSeconds(3);
    EXPECT_NEAR(car->transform().position().y, kRampRise, 0.1f);
    EXPECT_GT(lowest, 0.9f);
    EXPECT_EQ(car->groundedWheelCount(), 4);
}

TEST_F(CarDriving, WheelVisualsSpinAndSteer) {
    VehicleController* car = spawn(CarPreset::Compact, {0, 0, 0});
    ASSERT_EQ(car->wheels.size(), 4u);
    for (const auto& w : car->wheels) ASSERT_TRUE(w.visual);
    const Quat rear0 = glm::inverse(car->transform().rotation()) * car->wheels[2].visual->rotation();
    car->setInputs(1, 0.3f, 0, 0);
    stepSeconds(1);
    // Front wheels turn right about the car's up axis; every wheel has rolled.
    const Vec3 frontAxle = car->wheels[0].visual->rotation() * Vec3(1, 0, 0);
    const Vec3 carRight = car->transform().right();
    EXPECT_LT(glm::dot(frontAxle, carRight), std::cos(10 * math::kDeg2Rad));
    const Quat rear1 = glm::inverse(car->transform().rotation()) * car->wheels[2].visual->rotation();
    EXPECT_LT(std::abs(glm::dot(rear1, rear0)), 0.999f);
    // Visuals sit at their wheel's pose.
    Vec3 p;
    Quat q;
    car->wheels[1].wheel->getWorldPose(p, q);
    EXPECT_LT(glm::length(car->wheels[1].visual->position() - p), 0.05f);
}

} // namespace
