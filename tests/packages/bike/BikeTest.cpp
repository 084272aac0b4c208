// The bike package on real physics: the motorbike and bicycle templates ridden through their
// BikeInput on a flat ground, stepped in game time.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "packages/bike/BikeController.h"
#include "packages/bike/BikeInput.h"
#include "packages/bike/IKChain.h"
#include "packages/bike/NitrousManager.h"
#include "BikeFixture.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// Two more seconds on top of the one in ride(), so a slow creep or a slow topple has time to show.
// Gears count from 0, the one it stands in.
TEST_F(BikeRide, StandsOnItsWheelsAtRest) {
    ride("Motorbike");
    stepSeconds(2.0);
    EXPECT_TRUE(bike->wheel(0)->isGrounded());
    EXPECT_TRUE(bike->wheel(1)->isGrounded());
    EXPECT_LT(std::abs(bike->leanAngle()), 2.0f);
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);
    EXPECT_EQ(bike->currentGear, 0);
}

struct TurnCase {
    float kmh;
    float steer;
};

TEST_F(BikeRide, StaysUprightThroughLeaningTurnsFrom20To120Kmh) {
    const TurnCase cases[] = {{20, 0.7f}, {60, 0.6f}, {120, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kmh);
        ride("Motorbike");
        const float target = c.kmh / 3.6f;
        launch(target);
        // Two seconds straight ahead at a held speed. The lean must be small here, so that the
        // lean measured later comes from the turn.
        for (int i = 0; i < 120; ++i) {
            holdSpeed(target);
            step(1);
        }
        EXPECT_LT(std::abs(bike->leanAngle()), 5.0f) << "straight ahead it rides upright";

        float turned = 0, worstLean = 0, leanSum = 0;
        int frames = 0;
        float heading = headingOf(bike->transform());
        input->hzInput = c.steer;
        for (int i = 0; i < 300; ++i) {
            holdSpeed(target);
            step(1);
            const float h = headingOf(bike->transform());
            // Summed frame by frame and wrapped, so a turn that crosses from 180 to -180 degrees
            // adds a small step and not almost a full circle.
            turned += wrap180(h - heading);
            heading = h;
            worstLean = std::max(worstLean, std::abs(bike->leanAngle()));
            // The first 2 s of the turn are left out because the bike is still leaning in. The
            // mean covers the other 180 frames, 3 s, and keeps its sign, so a lean to the left
            // would count against it.
            if (i >= 120) {
                leanSum += bike->leanAngle();
                ++frames;
            }
        }
        const float meanLean = leanSum / static_cast<float>(frames);
        EXPECT_GT(turned, 30.0f) << "it turns right";
        EXPECT_GT(meanLean, 10.0f) << "into the turn, leaning right";
        EXPECT_LT(worstLean, bike->settings.maxLeanAngle + 5) << "within the lean limit";
        EXPECT_NEAR(meanLean, bike->targetLeanAngle(), 8.0f) << "at the lean the turn needs";
        EXPECT_GT(bike->transform().up().y, 0.5f);
        EXPECT_GT(bike->currentSpeed, target * 0.7f);
        EXPECT_TRUE(bike->wheel(0)->isGrounded() && bike->wheel(1)->isGrounded());
        EXPECT_FALSE(bike->crashed);
    }
}

TEST_F(BikeRide, FallsOverOnceCrashedAndStandsAgainWhenReset) {
    ride("Motorbike");
    launch(11);
    input->hzInput = 0.3f;
    for (int i = 0; i < 90; ++i) {
        holdSpeed(11);
        step(1);
    }
    // The bike has to be riding well within 45 degrees first, otherwise a lean beyond 60 later
    // could be a fall that had begun before the crash.
    ASSERT_LT(std::abs(bike->leanAngle()), 45.0f);
    bike->crashed = true;
    input->vInput = 1; // ignored from now on
    input->frontBreakInput = 1;
    stepSeconds(3.0);
    EXPECT_GT(std::abs(bike->leanAngle()), 60.0f) << "nothing holds it up";
    for (int w = 0; w < 2; ++w) {
        EXPECT_EQ(bike->wheel(w)->motorTorque, 0.0f);
        EXPECT_EQ(bike->wheel(w)->brakeTorque, 0.0f);
    }

    // The controls are let go before the reset, since a bike that is no longer crashed obeys them
    // again and would ride off or brake at once.
    input->vInput = 0;
    input->frontBreakInput = 0;
    input->hzInput = 0;
    bike->resetBike();
    EXPECT_FALSE(bike->crashed);
    stepSeconds(2.0);
    EXPECT_LT(std::abs(bike->leanAngle()), 5.0f);
    EXPECT_TRUE(bike->isGrounded());
}

TEST_F(BikeRide, LockedWheelsSlipWhileItStopsUpright) {
    ride("Motorbike");
    bike->customSettings = true;
    bike->settings.rearBrakeTorque = 6000;
    bike->settings.frontBrakeTorque = 6000;
    launch(60 / 3.6f);
    for (int i = 0; i < 60; ++i) {
        holdSpeed(60 / 3.6f);
        step(1);
    }
    // Before braking the slip must be near zero, so that the slip above 0.5 below can be put down
    // to the brakes.
    EXPECT_LT(std::abs(maxSlip(0)), 0.1f) << "rolling freely";
    EXPECT_LT(std::abs(maxSlip(1)), 0.1f);

    const Vec3 start = bike->transform().position();
    input->vInput = -1;
    input->frontBreakInput = 1;
    float slip[2] = {0, 0};
    for (int i = 0; i < 60 * 6 && bike->currentSpeed > 0.5f; ++i) {
        step(1);
        // Keeps the highest slip of each wheel for itself, as the two need not lock in the same
        // frame. A wheel off the ground reads as 0 and cannot raise it.
        for (int w = 0; w < 2; ++w) slip[w] = std::max(slip[w], maxSlip(w));
        EXPECT_LT(std::abs(bike->leanAngle()), 15.0f);
    }
    EXPECT_GT(slip[0], 0.5f) << "the rear wheel locks and slides";
    EXPECT_GT(slip[1], 0.5f) << "the front wheel locks and slides";
    EXPECT_LT(bike->currentSpeed, 0.5f);
    // From 60 km/h (16.7 m/s), 45 m allows an average of about 3.1 m/s^2, so even sliding wheels
    // must slow the bike that well.
    EXPECT_LT(glm::length(bike->transform().position() - start), 45.0f);
}

// With two tanks of 1 s each, 0.5 s leaves 0.5 in the first. After 1.5 s one tank is left, half
// burnt, and after 2.1 s there is none. The count includes the tank in use.
TEST_F(BikeRide, NitrousBurnsTankByTankAndBoosts) {
    ride("Motorbike");
    auto* nitro = bike->getComponent<NitrousManager>();
    ASSERT_NE(nitro, nullptr);
    nitro->numberOfTanks = 2;
    nitro->fullTankBurnTime = 1;
    nitro->burnTimeLeft = 1;
    launch(10);
    step(2);
    const float v0 = bike->currentSpeed;
    nitro->useNitrous = true;
    stepSeconds(0.5);
    EXPECT_TRUE(nitro->burning());
    EXPECT_NEAR(nitro->burnTimeLeft, 0.5f, 0.05f);
    // Half a second of boost would add 0.5 * boostAcceleration without any losses; 70 per cent of
    // that is asked for, to allow for drag and rolling.
    EXPECT_GT(bike->currentSpeed - v0, 0.5f * nitro->boostAcceleration * 0.7f);
    stepSeconds(1.0);
    EXPECT_EQ(nitro->numberOfTanks, 1) << "the first tank is empty; the next starts full";
    EXPECT_NEAR(nitro->burnTimeLeft, 0.5f, 0.05f);
    stepSeconds(0.6);
    EXPECT_EQ(nitro->numberOfTanks, 0);
    EXPECT_FALSE(nitro->burning());
    const float v1 = bike->currentSpeed;
    stepSeconds(0.5);
    EXPECT_LT(bike->currentSpeed, v1) << "no boost without nitrous";

    // useNitrous is still on and there is a full tank again, so the crashed flag is the one thing
    // left that can stop the burn.
    nitro->AddTank();
    bike->crashed = true;
    step(5);
    EXPECT_FALSE(nitro->burning()) << "a crashed bike burns none";
    EXPECT_FLOAT_EQ(nitro->burnTimeLeft, nitro->fullTankBurnTime);
}

TEST_F(BikeRide, SpeedReadsInTheChosenUnitAndGearsRiseWithSpeed) {
    ride("Motorbike");
    launch(30);
    step(3);
    EXPECT_FLOAT_EQ(bike->displayFactor, bike->kmhFactor);
    EXPECT_NEAR(bike->displaySpeed(), bike->currentSpeed * 3.6f, 1e-3f);
    const int gearAt30 = bike->currentGear;
    EXPECT_GE(gearAt30, 3);
    EXPECT_LT(gearAt30, bike->settings.numberOfGears);
    bike->kmh = false;
    step(2);
    // The factor from m/s to miles per hour: 30 m/s reads as about 67.1, against 108 in km/h.
    EXPECT_NEAR(bike->displayFactor, 2.2369f, 1e-3f);
    rb->setVelocity(bike->transform().forward() * 5.0f);
    step(2);
    EXPECT_LT(bike->currentGear, gearAt30);
}

TEST_F(BikeRide, BicyclePedalsUpToARidersPaceAndStaysUp) {
    ride("Bicycle");
    ASSERT_TRUE(bike->settings.usePedalPower);
    input->vInput = 1;
    stepSeconds(12.0);
    EXPECT_GT(bike->speedKmh(), 15.0f);
    EXPECT_LT(bike->speedKmh(), 50.0f);
    EXPECT_LT(std::abs(bike->leanAngle()), 5.0f);
    input->hzInput = -0.5f;
    stepSeconds(3.0);
    // Lean to the left is negative and lean to the right positive, the same signs as the steering.
    EXPECT_LT(bike->leanAngle(), -5.0f) << "leans left into a left turn";
    EXPECT_GT(bike->transform().up().y, 0.6f);
}

TEST_F(WorldTest, IkChainReachesItsTargetUntilCrashed) {
    GameObject* shoulder = World::createObject("Shoulder");
    GameObject* elbow = World::createObject("Elbow", &shoulder->transform());
    GameObject* hand = World::createObject("Hand", &elbow->transform());
    GameObject* grip = World::createObject("Grip");
    elbow->transform().setLocalPosition(Vec3(0, -0.3f, 0));
    hand->transform().setLocalPosition(Vec3(0, -0.3f, 0));
    auto* ik = shoulder->addComponent<IKChain>();
    ik->lower = &elbow->transform();
    ik->end = &hand->transform();
    ik->target = &grip->transform();

    // The shoulder is at the origin and the two bones reach 0.6 together. The first two targets
    // are about 0.45 and 0.51 away, so the hand gets there. The third is 2 away, so the straight
    // arm ends 2 - 0.6 = 1.4 short.
    struct Case {
        Vec3 target;
        float expectedGap;
    } cases[] = {{{0.2f, -0.2f, 0.35f}, 0}, {{0, 0.1f, 0.5f}, 0}, {{0, 0, 2}, 1.4f}};
    for (const auto& c : cases) {
        grip->transform().setPosition(c.target);
        step(1);
        EXPECT_NEAR(glm::length(hand->transform().position() - c.target), c.expectedGap, 0.01f);
        // Bones keep their lengths.
        EXPECT_NEAR(glm::length(elbow->transform().position() - shoulder->transform().position()), 0.3f, 1e-4f);
        EXPECT_NEAR(glm::length(hand->transform().position() - elbow->transform().position()), 0.3f, 1e-4f);
    }
    ik->crashed = true;
    const Vec3 before = hand->transform().position();
    // About 0.36 from the shoulder and so within reach: the hand stays where it is because of the
    // flag, not because the arm is too short.
    grip->transform().setPosition(Vec3(0.3f, 0, 0.2f));
    step(2);
    EXPECT_EQ(hand->transform().position(), before) << "a crashed chain leaves its limb to the ragdoll";
}

} // namespace
