// What the game's bike layer relies on in the bike package: wheel order (0 rear and driven,
// 1 front and steered), the five riding values and their ranges, combined brakes, the crashed
// flag ignoring every input, a disabled controller, the auto-leveller, the chase camera's
// target and the engine note.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/World.h"
#include "engine/TypeBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collision.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "packages/bike/AutoLeveller.h"
#include "packages/bike/BikeEngineAudio.h"
#include "packages/bike/IKChain.h"
#include "packages/bike/ThirdPersonCamera.h"
#include "BikeFixture.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// These names are pasted into the scene text by ride(), so each must match a template the scene
// loader knows. Tests that loop over them hold both bikes to the same rules and the same limits.
const char* const kTemplates[] = {"Motorbike", "Bicycle"};

// Counts the physics steps in which the bike's body (not its tyres) touches something.
class Scrapes : public Component {
public:
    CITYDRIVE_COMPONENT(Scrapes);
    // Starts at zero with each new component, and the tests compare it with 0 alone, so its exact
    // size after a long contact does not matter.
    int steps = 0;
    void onCollisionStay(const Collision&) override { ++steps; }
    // Counting the first touch as well as the lasting one means a brief knock that never gets as
    // far as a stay callback still fails a test that expects 0.
    void onCollisionEnter(const Collision&) override { ++steps; }
    static void describe(TypeBuilder<Scrapes>&) {}
};

TEST_F(BikeRide, WheelZeroIsTheDrivenRearWheelAndWheelOneTheSteeredFront) {
    for (const char* name : kTemplates) {
        SCOPED_TRACE(name);
        ride(name);
        ASSERT_EQ(bike->wheelColliders.size(), 2u);
        // Taken in the bike's own axes, where z runs forwards, so the comparison holds wherever
        // the bike stands and whichever way it faces.
        const float rearZ = bike->transform().inverseTransformPoint(bike->wheel(0)->transform().position()).z;
        const float frontZ = bike->transform().inverseTransformPoint(bike->wheel(1)->transform().position()).z;
        EXPECT_LT(rearZ, frontZ);

        // Throttle and steering are given together so that each wheel can be caught doing the
        // other's job: torque must show on wheel 0 with exactly none on wheel 1, and steering the
        // other way round.
        input->vInput = 1;
        input->hzInput = 1;
        stepSeconds(0.5);
        EXPECT_GT(bike->wheel(0)->motorTorque, 0.0f) << "the rear wheel drives";
        EXPECT_EQ(bike->wheel(1)->motorTorque, 0.0f);
        EXPECT_GT(bike->wheel(1)->steerAngle, 1.0f) << "the front wheel steers right";
        EXPECT_EQ(bike->wheel(0)->steerAngle, 0.0f);
        EXPECT_GT(bike->currentSpeed, 0.5f);
    }
}

TEST_F(BikeRide, WheelsFoundBelowTheBikeAreTakenRearFirst) {
    // A bike built in code with its front wheel first among its children and no wheel list.
    GameObject* g = World::createObject("Scooter");
    // Kept inactive while it is put together, so that the controller comes to life with both
    // wheels already in place below it. Activated any earlier, it could look for wheels that are
    // not there yet.
    g->setActive(false);
    g->addComponent<Rigidbody>();
    GameObject* front = World::createObject("Front", &g->transform());
    front->transform().setLocalPosition(Vec3(0, 0.4f, 0.6f));
    front->addComponent<WheelCollider>();
    // Second among the children but behind the front wheel (z -0.6 against 0.6). Expecting it as
    // wheel 0 shows that the order comes from the position along the bike and not from the order
    // of creation.
    GameObject* rear = World::createObject("Rear", &g->transform());
    rear->transform().setLocalPosition(Vec3(0, 0.4f, -0.6f));
    rear->addComponent<WheelCollider>();
    auto* scooter = g->addComponent<BikeController>();
    g->setActive(true);
    ASSERT_EQ(scooter->wheelColliders.size(), 2u);
    EXPECT_EQ(&scooter->wheel(0)->gameObject(), rear);
    EXPECT_EQ(&scooter->wheel(1)->gameObject(), front);
    // An index past the last wheel gives null rather than reading outside the list.
    EXPECT_EQ(scooter->wheel(2), nullptr);
}

TEST_F(BikeRide, BothWheelsReportTheirSlipsWhileGrounded) {
    struct Case {
        const char* name;
        Vec3 velocity;     // given at the start, in the bike's own axes
        bool sideways;     // which slip rises on both wheels
    } cases[] = {{"knocked sideways while rolling", {6, 0, 8}, true},
                 {"rolling straight", {0, 0, 8}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ride("Motorbike");
        // The case gives the velocity in the bike's axes, and the rotation turns it into world
        // axes. {6, 0, 8} is therefore 8 m/s ahead and 6 m/s to the right, whatever the heading
        // after settling.
        rb->setVelocity(bike->transform().rotation() * c.velocity);
        // Kept this short because the tyres' grip soon takes the sideways speed away, and the slip
        // would fall with it.
        stepSeconds(0.02); // one physics step
        for (int w = 0; w < 2; ++w) {
            WheelHit hit;
            ASSERT_TRUE(bike->wheel(w)->getGroundHit(hit)) << w;
            if (c.sideways) EXPECT_GT(std::abs(hit.sidewaysSlip), 0.4f) << "wheel " << w;
            else EXPECT_LT(std::abs(hit.sidewaysSlip), 0.05f) << "wheel " << w;
            // Holds for both cases: the bike stood still until its velocity was set, so the
            // wheels' spin has to match the 8 m/s ahead by the end of that one step, even while
            // they slide sideways.
            EXPECT_LT(std::abs(hit.forwardSlip), 0.1f) << "wheel " << w << " rolls";
        }
    }
}

// Each case sets one control and one combine switch, then asks of each wheel whether it brakes at
// all. Either switch, the controller's or the input's, is enough to make one control brake both
// wheels.
TEST_F(BikeRide, BrakesFollowTheBrakeControlsAndTheCombineSetting) {
    struct Case {
        const char* name;
        bool combineBrakes;      // the controller's setting
        bool combineBrakeInputs; // the input's setting
        float vInput, frontBreak;
        bool rearBrakes, frontBrakes;
    } cases[] = {
        {"throttle held back: rear only", false, false, -1, 0, true, false},
        {"front brake: front only", false, false, 0, 1, false, true},
        {"combined, throttle held back: both", true, false, -1, 0, true, true},
        {"combined, front brake: both", true, false, 0, 1, true, true},
        {"combined by the input, front brake: both", false, true, 0, 1, true, true},
        {"combined, no brake: none", true, false, 0.5f, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ride("Motorbike");
        bike->combineBrakes = c.combineBrakes;
        input->combineBrakeInputs = c.combineBrakeInputs;
        // The bike has to be rolling before the throttle is held back, since a negative vInput
        // counts as the brake while it rolls ahead.
        launch(12);
        step(2);
        input->vInput = c.vInput;
        input->frontBreakInput = c.frontBreak;
        step(1);
        EXPECT_EQ(bike->wheel(0)->brakeTorque > 0, c.rearBrakes);
        EXPECT_EQ(bike->wheel(1)->brakeTorque > 0, c.frontBrakes);
        // True for the combined cases with a brake held. The front torque gets a range instead of
        // one value because it is cut back to keep the rear wheel down: anything from above 30 per
        // cent of the setting up to the full setting passes.
        if (c.rearBrakes && c.frontBrakes) {
            // Full on both; the front one as far as the bike takes without pitching over.
            EXPECT_FLOAT_EQ(bike->wheel(0)->brakeTorque, bike->settings.rearBrakeTorque);
            EXPECT_GT(bike->wheel(1)->brakeTorque, 0.3f * bike->settings.frontBrakeTorque);
            EXPECT_LE(bike->wheel(1)->brakeTorque, bike->settings.frontBrakeTorque);
        }
    }
}

// Each case is ridden twice from the same start, first with the value beyond its range and then
// with the limit it should act as. Steering -4 with throttle 0.3, for example, must leave the same
// torques and steering angle as steering -1 with throttle 0.3.
TEST_F(BikeRide, RidingValuesBeyondTheirRangesActAsTheirLimits) {
    struct Case {
        const char* name;
        float vInput, frontBreak, hz;
        float sameVInput, sameFrontBreak, sameHz; // in-range values that must ride the same
    } cases[] = {
        {"throttle 3", 3, 0, 0, 1, 0, 0},
        {"throttle -3 (rolling: brake)", -3, 0, 0, -1, 0, 0},
        {"front brake 2", 0, 2, 0, 0, 1, 0},
        {"front brake -1", 0, -1, 0, 0, 0, 0},
        {"steering -4", 0.3f, 0, -4, 0.3f, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float motor[2], rearBrake[2], frontBrake[2], steer[2];
        for (int pass = 0; pass < 2; ++pass) {
            // Loading the bike anew in each pass gives both the same starting state, so a
            // difference in the results can come from the inputs alone.
            ride("Motorbike");
            launch(8);
            step(2);
            input->vInput = pass == 0 ? c.vInput : c.sameVInput;
            input->frontBreakInput = pass == 0 ? c.frontBreak : c.sameFrontBreak;
            input->hzInput = pass == 0 ? c.hz : c.sameHz;
            // Ten frames rather than one, so that a value which is limited late, or builds up over
            // time, has room to drift apart from its in-range twin.
            step(10);
            motor[pass] = bike->wheel(0)->motorTorque;
            rearBrake[pass] = bike->wheel(0)->brakeTorque;
            frontBrake[pass] = bike->wheel(1)->brakeTorque;
            steer[pass] = bike->wheel(1)->steerAngle;
        }
        EXPECT_FLOAT_EQ(motor[0], motor[1]);
        EXPECT_FLOAT_EQ(rearBrake[0], rearBrake[1]);
        EXPECT_FLOAT_EQ(frontBrake[0], frontBrake[1]);
        // Compared with a fixed tolerance in the angle's own unit, unlike the torques, which must
        // agree to within float rounding.
        EXPECT_NEAR(steer[0], steer[1], 1e-3f);
    }
}

TEST_F(BikeRide, CrashedBikeIgnoresThrottleBrakesAndSteering) {
    struct Case {
        const char* name;
        float vInput, frontBreak, hz;
    } cases[] = {{"full throttle", 1, 0, 0}, {"throttle back", -1, 0, 0}, {"front brake", 0, 1, 0}, {"steering", 0, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ride("Motorbike");
        launch(8);
        step(2);
        bike->crashed = true;
        // One frame with the flag set and no input yet, so that the bars are read in the crashed
        // state. Any change after that can be blamed on the input given below.
        step(1);
        const float bars = bike->wheel(1)->steerAngle;
        input->vInput = c.vInput;
        input->frontBreakInput = c.frontBreak;
        input->hzInput = c.hz;
        step(20);
        for (int w = 0; w < 2; ++w) {
            EXPECT_EQ(bike->wheel(w)->motorTorque, 0.0f);
            EXPECT_EQ(bike->wheel(w)->brakeTorque, 0.0f);
        }
        EXPECT_EQ(bike->wheel(1)->steerAngle, bars) << "the bars are not turned";
        EXPECT_TRUE(bike->crashed) << "only a reset clears it";
    }
}

// The limits are the same for braking and for pulling away: under 15 degrees of pitch and of lean,
// and no crash. After that the braking cases must stop within a distance, while the cases from
// rest must pick up speed.
TEST_F(BikeRide, HardBrakingAndFullThrottleKeepItOnItsWheels) {
    struct Case {
        const char* name;
        const char* templateName;
        float startKmh;
        float vInput, frontBreak;
        bool combine;
        float frontBrakeTorque; // 0: the preset's
    } cases[] = {
        {"front brake from 100 km/h", "Motorbike", 100, 0, 1, false, 0},
        {"both brakes from 120 km/h", "Motorbike", 120, -1, 1, false, 0},
        {"combined brakes from 80 km/h", "Motorbike", 80, -1, 0, true, 0},
        {"a front brake of 6000 N m from 60 km/h", "Motorbike", 60, 0, 1, false, 6000},
        {"full throttle from rest", "Motorbike", 0, 1, 0, false, 0},
        {"front brake from 30 km/h", "Bicycle", 30, 0, 1, false, 0},
        {"front brake from 45 km/h downhill speed", "Bicycle", 45, 0, 1, false, 0},
        {"pedalling hard from rest", "Bicycle", 0, 1, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ride(c.templateName);
        bike->combineBrakes = c.combine;
        // Set after ride(), which loads a new bike for each case, so the 6000 N m of one case does
        // not carry over into the next.
        if (c.frontBrakeTorque > 0) bike->settings.frontBrakeTorque = c.frontBrakeTorque;
        if (c.startKmh > 0) {
            launch(c.startKmh / 3.6f);
            step(3);
        }
        const Vec3 start = bike->transform().position();
        input->vInput = c.vInput;
        input->frontBreakInput = c.frontBreak;
        float worstPitch = 0, worstLean = 0;
        for (int i = 0; i < 60 * 12; ++i) {
            step(1);
            const Vec3 f = bike->transform().forward();
            // The y part of the unit forward vector is the sine of the pitch, so nose up and nose
            // down both count through abs. Rounding can push it just past 1, where asin would give
            // NaN, hence the clamp.
            worstPitch = std::max(worstPitch, std::abs(std::asin(std::clamp(f.y, -1.0f, 1.0f))) * math::kRad2Deg);
            worstLean = std::max(worstLean, std::abs(bike->leanAngle()));
            // Ends a braking case once the bike has all but stopped. The cases from rest skip
            // this, or they would end on their first frame, and run the full 12 s. Stopping from
            // 120 km/h (33.3 m/s) at 3 m/s^2 takes 11.1 s, so that time is enough.
            if (c.startKmh > 0 && bike->currentSpeed < 0.3f) break;
        }
        EXPECT_LT(worstPitch, 15.0f) << "no stoppie over the bars, no wheelie onto its back";
        EXPECT_LT(worstLean, 15.0f);
        EXPECT_FALSE(bike->crashed);
        if (c.startKmh > 0) {
            EXPECT_LT(bike->currentSpeed, 0.3f) << "it stops";
            // Braking still bites: from v, at least 3 m/s^2 on average.
            const float v0 = c.startKmh / 3.6f;
            // The first term is the braking distance at 3 m/s^2, the second a tenth of a second at
            // full speed for the brakes to come on. From 100 km/h (27.8 m/s) that is 128.6 + 2.8,
            // about 131 m.
            EXPECT_LT(glm::length(bike->transform().position() - start), v0 * v0 / (2 * 3.0f) + v0 * 0.1f);
        } else {
            EXPECT_GT(bike->currentSpeed, 5.0f) << "it gets going";
        }
    }
}

TEST_F(BikeRide, FullLockAtSpeedStaysOnItsWheelsWithinTheLeanLimit) {
    struct Case {
        const char* templateName;
        float kmh;
        float steer;
        float minTurn; // degrees in 4 s
    } cases[] = {{"Motorbike", 20, 1, 180}, {"Motorbike", 60, -1, 70}, {"Motorbike", 120, 1, 35},
                 {"Bicycle", 10, -1, 180}, {"Bicycle", 15, 1, 180}, {"Bicycle", 30, -1, 90}};
    TypeRegistry::add<Scrapes>();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.templateName) + " at " + std::to_string(c.kmh));
        ride(c.templateName);
        auto* scrapes = bike->gameObject().addComponent<Scrapes>();
        const float target = c.kmh / 3.6f;
        launch(target);
        // Half a second straight ahead without throttle before the bars go over, so the turn
        // starts from steady rolling.
        step(30);
        input->hzInput = c.steer;
        float worstLean = 0, turned = 0;
        float heading = headingOf(bike->transform());
        for (int i = 0; i < 60 * 4; ++i) {
            // Called again each frame because the turn costs speed. The throttle is half the
            // shortfall in m/s, so it is full from 2 m/s below the target and zero above it; it
            // does not brake.
            holdSpeed(target);
            step(1);
            worstLean = std::max(worstLean, std::abs(bike->leanAngle()));
            const float h = headingOf(bike->transform());
            // The heading jumps from 180 to -180 degrees, so the raw difference can be nearly a
            // full circle. Going from 179 to -179 gives -358, which wrap180 turns into 2. Adding
            // up small steps also lets the total pass 180.
            turned += wrap180(h - heading);
            heading = h;
        }
        EXPECT_LT(worstLean, bike->settings.maxLeanAngle + 3);
        // Multiplying by the steering sign makes one check serve both ways. Steered left with -1,
        // a turn of -80 degrees becomes 80 and passes the limit of 70, while a turn to the wrong
        // side becomes negative and fails.
        EXPECT_GT(turned * c.steer, c.minTurn) << "it turns the way it is steered";
        EXPECT_EQ(scrapes->steps, 0) << "only its tyres touch the road";
        EXPECT_TRUE(bike->wheel(0)->isGrounded() && bike->wheel(1)->isGrounded());
        // An up.y of 0.6 is a tilt of about 53 degrees in any direction, so this catches pitch and
        // lean together.
        EXPECT_GT(bike->transform().up().y, 0.6f);
    }
}

TEST_F(BikeRide, JumpsOffARampAndLandsOnItsWheels) {
    // A ramp rising 1 m over 8 m that ends in a drop, 20 m ahead.
    struct Case {
        const char* templateName;
        float kmh;
    } cases[] = {{"Motorbike", 40}, {"Motorbike", 80}, {"Bicycle", 25}};
    TypeRegistry::add<Scrapes>();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.templateName) + " at " + std::to_string(c.kmh));
        ride(c.templateName);
        GameObject* ramp = World::createObject("Ramp");
        // Inactive until the collider has its mesh and size, so that the shape goes into the
        // physics complete.
        ramp->setActive(false);
        ramp->transform().setPosition(Vec3(0, 0, 24));
        auto* mesh = ramp->addComponent<MeshCollider>();
        mesh->mesh = "road_ramp";
        mesh->size = Vec3(6, 1, 8);
        ramp->setActive(true);
        const float target = c.kmh / 3.6f;
        launch(target);
        float windowStart = glm::length(rb->velocity()), worstLoss = 0, airborne = 0;
        int frames = 0;
        // Rides on for 2.5 s worth of road past the drop at z 28, room to land and steady itself:
        // at 40 km/h (11.1 m/s) that is up to z 55.8. The frame limit ends the loop after 10 s if
        // the bike gets stuck.
        while (bike->transform().position().z < 28 + target * 2.5f && frames < 60 * 10) {
            holdSpeed(target);
            step(1);
            ++frames;
            // Adds up the frames with both wheels off the ground, over several hops if there are
            // any. A wheelie or a stoppie does not count.
            if (!bike->wheel(0)->isGrounded() && !bike->wheel(1)->isGrounded()) airborne += kFrame;
            // Looks at the speed every third frame, 0.05 s apart. The windows follow on from each
            // other and do not overlap, so a loss that falls across two of them is split between
            // both.
            if (frames % 3 == 0) {
                const float now = glm::length(rb->velocity());
                worstLoss = std::max(worstLoss, windowStart - now);
                windowStart = now;
            }
        }
        // Attached after the ride, so a touch of the body during the landing itself is not
        // counted; what must stay clean is the second that follows.
        auto* scrapes = bike->gameObject().addComponent<Scrapes>();
        stepSeconds(1.0);
        EXPECT_GT(airborne, 0.2f) << "it left the ground";
        EXPECT_LT(worstLoss, 5.0f) << "a landing is no crash";
        EXPECT_TRUE(bike->wheel(0)->isGrounded() && bike->wheel(1)->isGrounded());
        EXPECT_LT(std::abs(bike->leanAngle()), 10.0f);
        EXPECT_GT(bike->transform().up().y, 0.95f);
        EXPECT_GT(bike->currentSpeed, target * 0.6f);
        EXPECT_EQ(scrapes->steps, 0) << "riding on on its tyres";
    }
}

TEST_F(BikeRide, RidesUpAKerbWithoutASuddenLossOfSpeed) {
    // A raised pavement 15 cm above the road, its edge 20 m ahead, crossed square or at an angle.
    struct Case {
        const char* templateName;
        float kmh;
        float angle; // of the kerb's edge off square to the way the bike rides, degrees
    } cases[] = {{"Motorbike", 25, 0}, {"Motorbike", 60, 0}, {"Bicycle", 20, 0}, {"Motorbike", 40, 30}, {"Bicycle", 20, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.templateName) + " at " + std::to_string(c.kmh) + ", edge at " + std::to_string(c.angle));
        ride(c.templateName);
        GameObject* kerb = World::createObject("Pavement");
        kerb->setActive(false);
        // Turned about the point where the bike's path meets its edge.
        const Quat turn = math::angleAxis(c.angle, Vec3(0, 1, 0));
        // The box is 0.15 m high about its centre, so a centre at 0.075 puts its top at 0.15.
        // Moving 50 m, half its length, along the turned direction keeps the middle of the near
        // edge at z 20. At 30 degrees the centre lies at about x 25, z 63.3.
        kerb->transform().setPositionAndRotation(Vec3(0, 0.075f, 20) + turn * Vec3(0, 0, 50), turn);
        kerb->addComponent<BoxCollider>()->size = Vec3(40, 0.15f, 100);
        kerb->setActive(true);
        const float target = c.kmh / 3.6f;
        launch(target);
        float worstLoss = 0, worstLean = 0;
        float windowStart = glm::length(rb->velocity());
        int frames = 0;
        // A bike held up by the kerb would not reach z 30, so the loop gives up after 8 s and the
        // position check below reports it.
        while (bike->transform().position().z < 30 && frames < 60 * 8) {
            holdSpeed(target);
            step(1);
            ++frames;
            // The crash rule of the game's bike layer: speed lost over windows of 0.05 s.
            if (frames % 3 == 0) {
                const float now = glm::length(rb->velocity());
                worstLoss = std::max(worstLoss, windowStart - now);
                windowStart = now;
            }
            worstLean = std::max(worstLean, std::abs(bike->leanAngle()));
        }
        EXPECT_GT(bike->transform().position().z, 30.0f) << "up on the pavement";
        EXPECT_LT(worstLoss, 3.0f) << "a kerb is no crash";
        EXPECT_LT(worstLean, 10.0f);
        stepSeconds(0.5);
        EXPECT_TRUE(bike->wheel(0)->isGrounded() && bike->wheel(1)->isGrounded());
        // The road lies at 0 and the pavement at 0.15, so this height tells a bike standing on the
        // pavement from one that has dropped back to the road.
        EXPECT_GT(bike->transform().position().y, 0.1f);
    }
}

TEST_F(BikeRide, DisabledControllerCoastsAndTheLevellerHoldsItUp) {
    for (const char* name : kTemplates) {
        SCOPED_TRACE(name);
        ride(name);
        ASSERT_NE(bike->getComponent<AutoLeveller>(), nullptr);
        launch(8);
        input->vInput = 1;
        step(5);
        // Makes sure there is drive to take away. Without it, the zero torques below would pass
        // even if disabling the controller left the last values on the wheels.
        ASSERT_GT(bike->wheel(0)->motorTorque, 0.0f);
        bike->setEnabled(false);
        input->frontBreakInput = 1; // a disabled controller reads nothing
        step(1);
        for (int w = 0; w < 2; ++w) {
            EXPECT_EQ(bike->wheel(w)->motorTorque, 0.0f);
            EXPECT_EQ(bike->wheel(w)->brakeTorque, 0.0f);
        }
        stepSeconds(1.0);
        // Speed along the bike's own heading, so sliding sideways does not count as rolling on.
        // The band from 6 to 8.5 around the 8 m/s launch rules out both a leftover brake and
        // leftover drive.
        const float v = glm::dot(rb->velocity(), bike->transform().forward());
        EXPECT_GT(v, 6.0f) << "it rolls on without drive or brakes";
        EXPECT_LT(v, 8.5f);
        EXPECT_LT(std::abs(bike->leanAngle()), 10.0f) << "the auto-leveller keeps it up";
    }
}

TEST_F(BikeRide, AutoLevellerRightsTheBikeInTheAir) {
    struct Case {
        const char* name;
        bool leveller;
        bool levelled;
    } cases[] = {{"with the leveller", true, true}, {"without", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // From 1 m up ride() leaves out its second of settling, so the bike is still falling here.
        // Two seconds of free fall take about 20 m, which leaves plenty of the 60 m.
        ride("Motorbike", 60);
        step(1);
        bike->getComponent<AutoLeveller>()->setEnabled(c.leveller);
        // Pitched by 20 and rolled by 30 degrees, the bike tilts by acos(cos 20 * cos 30), about
        // 35.5 degrees. The leveller has to bring that below 6, and without it the tilt must stay
        // above 25.
        rb->setRotation(math::fromEuler(Vec3(20, 0, 30)));
        stepSeconds(2.0);
        ASSERT_FALSE(bike->isGrounded()) << "still falling";
        const Vec3 up = bike->transform().up();
        const float tilt = std::acos(std::clamp(up.y, -1.0f, 1.0f)) * math::kRad2Deg;
        if (c.levelled) EXPECT_LT(tilt, 6.0f);
        else EXPECT_GT(tilt, 25.0f);
    }
}

TEST_F(BikeRide, RiderLimbsHoldTheGripsAndPegsWhileRidingAndLetGoOnceCrashed) {
    for (const char* name : kTemplates) {
        SCOPED_TRACE(name);
        ride(name);
        auto chains = bike->gameObject().getComponentsInChildren<IKChain>();
        ASSERT_EQ(chains.size(), 4u) << "two arms and two legs";
        input->hzInput = 0.5f;
        launch(6);
        stepSeconds(1.0);
        for (IKChain* ik : chains) {
            SCOPED_TRACE(ik->gameObject().name());
            ASSERT_TRUE(ik->end && ik->target);
            EXPECT_LT(glm::length(ik->end->position() - ik->target->position()), 0.03f) << "reaches its target";
        }
        // A crashed chain leaves its limb alone, even when its target moves.
        for (IKChain* ik : chains) ik->crashed = true;
        IKChain* arm = chains[0];
        const Quat pose = arm->lower->localRotation();
        const Vec3 reached = arm->target->localPosition();
        // Moves the target about 0.14 m in its parent's space, so the gap that opens does not
        // depend on the bike's own motion. The limb reached it to within 0.03 m before, so a gap
        // above 0.1 shows that the limb did not follow.
        arm->target->setLocalPosition(reached + Vec3(0, -0.1f, -0.1f));
        stepSeconds(0.5);
        // Exact equality is right here: a chain that leaves the joint alone does not write its
        // rotation at all, not even with the same pose worked out again.
        EXPECT_EQ(arm->lower->localRotation(), pose);
        EXPECT_GT(glm::length(arm->end->position() - arm->target->position()), 0.1f);
        // Cleared again, it takes the limb back to the moved target.
        for (IKChain* ik : chains) ik->crashed = false;
        step(2);
        EXPECT_LT(glm::length(arm->end->position() - arm->target->position()), 0.03f);
    }
}

TEST_F(BikeRide, ChaseCameraFollowsBehindAndLooksAtItsTarget) {
    ride("Motorbike");
    GameObject* camObject = World::createObject("BikeCam");
    auto* cam = camObject->addComponent<ThirdPersonCamera>();
    cam->SetTarget(&bike->gameObject());
    step(1);
    const Vec3 bikePos = bike->transform().position();
    const Vec3 camPos = camObject->transform().position();
    EXPECT_NEAR(camPos.y - bikePos.y, cam->height, 0.05f);
    EXPECT_NEAR(glm::length(Vec2(camPos.x - bikePos.x, camPos.z - bikePos.z)), cam->distance, 0.05f);
    // Being behind means that the offset points against the bike's heading. A value below -0.9 of
    // the distance keeps the camera within about 26 degrees of straight behind.
    EXPECT_LT(glm::dot(camPos - bikePos, bike->transform().forward()), -cam->distance * 0.9f) << "behind it";
    const Vec3 aim = glm::normalize(bikePos + Vec3(0, cam->lookAtHeight, 0) - camPos);
    // A dot product above 0.999 between unit vectors means less than about 2.6 degrees off the
    // aim.
    EXPECT_GT(glm::dot(camObject->transform().forward(), aim), 0.999f);

    // Looking at a follow point on the model moves the camera there at once.
    GameObject* point = at("/Bike/CameraTarget");
    ASSERT_NE(point, nullptr);
    // No step runs between this call and the checks, so the camera has to turn inside LookAt
    // itself and not in its next update.
    cam->LookAt(point);
    EXPECT_EQ(cam->target.get(), &point->transform());
    const Vec3 toPoint = glm::normalize(point->transform().position() + Vec3(0, cam->lookAtHeight, 0) -
                                        camObject->transform().position());
    EXPECT_GT(glm::dot(camObject->transform().forward(), toPoint), 0.999f);

    // When the bike turns round the camera swings round behind it over time.
    rb->setRotation(math::fromEuler(Vec3(0, 90, 0)));
    step(1);
    EXPECT_GT(glm::dot(camObject->transform().position() - bike->transform().position(), bike->transform().forward()),
              -1.0f) << "it does not jump";
    stepSeconds(2.0);
    EXPECT_LT(glm::dot(camObject->transform().position() - bike->transform().position(), bike->transform().forward()),
              -cam->distance * 0.9f);
}

TEST_F(BikeRide, EngineNoteRisesWithRevsAndThrottle) {
    ride("Motorbike");
    auto* note = bike->getComponent<BikeEngineAudio>();
    auto* source = bike->getComponent<AudioSource>();
    ASSERT_TRUE(note && source);
    source->setEnabled(true);
    step(2);
    EXPECT_TRUE(source->isPlaying());
    const float idlePitch = source->pitch, idleVolume = source->volume;
    EXPECT_NEAR(idlePitch, note->minPitch, 0.05f);
    EXPECT_NEAR(idleVolume, note->idleVolume, 0.01f);
    input->vInput = 1;
    // Waits for the revs instead of a fixed time, with 600 frames as the limit. At 0.6 of the rev
    // range the pitch has to have covered just 0.4 of its span, which leaves room for lag.
    for (int i = 0; i < 600 && bike->engineRpm01() < 0.6f; ++i) step(1);
    EXPECT_GT(source->pitch, idlePitch + 0.4f * (note->maxPitch - note->minPitch));
    // The volume goes with the throttle, so at full throttle it is at its top value although the
    // revs are not.
    EXPECT_NEAR(source->volume, note->fullThrottleVolume, 0.01f);
}

} // namespace
