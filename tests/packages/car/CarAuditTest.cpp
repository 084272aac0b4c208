// What the game's car layer relies on beyond the driving tests: inputs beyond their ranges
// act as their limits, the handbrake locks the rear wheels only, the telemetry reads reverse
// as negative speed and gear, and the pause base works on a body without a car controller.
#include "CarFixture.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "packages/car/VehiclePause.h"
#include "packages/car/VehicleTelemetry.h"

#include <cmath>

using namespace citydrive;
using namespace citydrive::test;

namespace {

class CarAudit : public CarTest {};

// The fields stand in the order of setInputs' four arguments, and the table below fills them by
// position, so swapping two of them would silently send a throttle value to the steering.
struct Inputs {
    float steer, throttle, brake, handbrake;
};

TEST_F(CarAudit, InputsBeyondTheirRangesActAsTheirLimits) {
    struct Case {
        const char* name;
        float startKmh;    // rolling forwards at the start
        Inputs outOfRange;
        Inputs limit;
    } cases[] = {
        {"throttle 3", 0, {0, 3, 0, 0}, {0, 1, 0, 0}},
        {"throttle -3", 0, {0, -3, 0, 0}, {0, -1, 0, 0}},
        {"brake 4", 50, {0, 0, 4, 0}, {0, 0, 1, 0}},
        {"brake -1", 50, {0, 0, -1, 0}, {0, 0, 0, 0}},
        {"handbrake 5", 50, {0, 0, 0, 5}, {0, 0, 0, 1}},
        {"handbrake -1", 50, {0, 0, 0, -1}, {0, 0, 0, 0}},
        {"steering -2 at walking pace", 10, {-2, 0.2f, 0, 0}, {-1, 0.2f, 0, 0}},
    };
    struct Outcome {
        Vec3 position;
        float speed, steer;
        int gear;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same car on a fresh track twice (the simulation repeats itself exactly), once
        // given the out-of-range values and once their limits.
        Outcome out[2];
        for (int pass = 0; pass < 2; ++pass) {
            // The reset drops the first pass's car along with its world, so each pass spawns its
            // own and keeps only plain values in `out`.
            freshTrack();
            VehicleController* car = spawn(CarPreset::Compact, {0, 0, -150});
            if (c.startKmh > 0) {
                ASSERT_GT(accelerateTo(*car, c.startKmh), 0);
            }
            const Inputs& in = pass == 0 ? c.outOfRange : c.limit;
            // accelerateTo returns with full throttle still on. Setting all four inputs here
            // replaces it, so the brake and handbrake cases run without drive.
            car->setInputs(in.steer, in.throttle, in.brake, in.handbrake);
            stepSeconds(2.0);
            out[pass] = {car->transform().position(), car->speed(), car->steerAngle(), car->currentGear()};
        }
        // Two seconds of driving turn a difference in input into a difference in place, so the
        // passes must agree within 1 mm.
        EXPECT_NEAR(glm::length(out[0].position - out[1].position), 0.0f, 1e-3f);
        EXPECT_NEAR(out[0].speed, out[1].speed, 1e-3f);
        EXPECT_NEAR(out[0].steer, out[1].steer, 1e-3f);
        EXPECT_EQ(out[0].gear, out[1].gear);
    }
}

TEST_F(CarAudit, HandbrakeLocksTheRearWheelsAndLeavesTheFrontRolling) {
    VehicleController* car = spawn(CarPreset::Compact, {0, 0, -150});
    ASSERT_GT(accelerateTo(*car, 60), 0);
    const float v0 = car->speed();
    car->setInputs(0, 0, 0, 1);
    // Largest slip by magnitude over the 30 frames. Starting from zero means that wheels which
    // never touch the ground fail the rear check below but would pass the front one.
    float rearSlip = 0, frontSlip = 0;
    for (int i = 0; i < 30; ++i) {
        step(1);
        for (const auto& w : car->wheels) {
            WheelHit hit;
            if (!w.wheel->getGroundHit(hit)) continue;
            float& worst = w.handbrake ? rearSlip : frontSlip;
            worst = std::max(worst, std::abs(hit.forwardSlip));
        }
    }
    int rear = 0;
    for (const auto& w : car->wheels) {
        if (!w.handbrake) continue;
        ++rear;
        EXPECT_NEAR(w.wheel->rpm(), 0.0f, 5.0f) << "locked";
    }
    // Without this count the loop above would pass on a car where no wheel has the flag.
    EXPECT_EQ(rear, 2);
    EXPECT_GT(rearSlip, 0.5f) << "the locked rear tyres slide";
    EXPECT_LT(frontSlip, 0.2f) << "the front tyres roll";
    // In metres per second: from 60 km/h, about 16.7, the car must be below about 15.7 after the
    // 30 frames.
    EXPECT_LT(car->speed(), v0 - 1.0f);
    EXPECT_GT(uprightness(*car), 0.95f);
}

TEST_F(CarAudit, TelemetryReadsReverseAsNegativeSpeedAndGear) {
    VehicleController* car = spawn(CarPreset::Compact, {0, 0, -150});
    auto* telemetry = World::createObject("Hud")->addComponent<VehicleTelemetry>();
    telemetry->target = car;
    car->setInputs(0, -1, 0, 0);
    stepSeconds(2.0);
    EXPECT_LT(telemetry->speed(), -1.0f);
    EXPECT_FLOAT_EQ(telemetry->speed(), car->speed());
    // 3.6 turns m/s into km/h and the sign survives: -2 m/s reads as -7.2.
    EXPECT_NEAR(telemetry->speedKmh(), car->speed() * 3.6f, 1e-3f);
    EXPECT_LT(telemetry->gear(), 0);
    EXPECT_GT(telemetry->engineRpm(), car->settings.idleRpm);
    car->setInputs(0, 0, 1, 0);
    stepSeconds(3.0);
    EXPECT_EQ(telemetry->gear(), 0) << "standing: neutral";
    EXPECT_NEAR(telemetry->speed(), 0.0f, 0.1f);
}

TEST_F(CarAudit, PauseWithoutACarControllerStillFreezesAndRestoresTheBody) {
    GameObject* crate = World::createObject("Crate");
    crate->transform().setPosition({0, 20, 0});
    crate->addComponent<BoxCollider>();
    auto* rb = crate->addComponent<Rigidbody>();
    // With no gravity and nothing within reach at a height of 20 m, the crate drifts on with its
    // own velocities, so a later standstill has to come from the pause.
    rb->useGravity = false;
    auto* pause = crate->addComponent<VehiclePause>();
    step(1);
    rb->setVelocity({3, 0, 1});
    rb->setAngularVelocity({0, 2, 0});
    step(1);
    // Read back after a step, not copied from the values set above, so whatever that step did to
    // them is already in the reference.
    const Vec3 v = rb->velocity(), w = rb->angularVelocity();
    pause->togglePause();
    step(2);
    EXPECT_TRUE(pause->m_pausedState);
    EXPECT_TRUE(rb->isKinematic);
    const Vec3 p = crate->transform().position();
    stepSeconds(1.0);
    // Unpaused, sqrt(3² + 1²), about 3.2 m/s, would have carried it some 3 m in this second.
    EXPECT_LT(glm::length(crate->transform().position() - p), 1e-4f) << "frozen";
    pause->togglePause();
    step(1);
    EXPECT_FALSE(pause->m_pausedState);
    EXPECT_FALSE(rb->isKinematic);
    EXPECT_NEAR(glm::length(rb->velocity() - v), 0.0f, 0.05f);
    EXPECT_NEAR(glm::length(rb->angularVelocity() - w), 0.0f, 0.05f);
}

} // namespace
