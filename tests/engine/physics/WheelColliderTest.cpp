// Wheel colliders on a car-sized body: suspension at rest, grounded/airborne, motor, brakes and
// steering through the tyre model, slips, triggers under the wheels, and the wheel pose.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/WheelCollider.h"
#include "PhysicsFixture.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

constexpr float kMass = 1200;

struct Car {
    GameObject* root = nullptr;
    Rigidbody* rb = nullptr;
    WheelCollider* wheels[4] = {}; // front left, front right, rear left, rear right

    float forwardSpeed() const { return glm::dot(rb->velocity(), root->transform().forward()); }
    void drive(float rearTorque, float brake = 0, float steer = 0) {
        for (int i = 0; i < 4; ++i) {
            wheels[i]->motorTorque = i >= 2 ? rearTorque : 0;
            wheels[i]->brakeTorque = brake;
            wheels[i]->steerAngle = i < 2 ? steer : 0;
        }
    }
};

class WheelColliderTest : public PhysicsTest {
protected:
    // `wheelTilt` turns every wheel's mount (its spring axis and heading) against the body.
    static Car car(const Vec3& at, const Quat& wheelTilt = Quat(1, 0, 0, 0)) {
        Car c;
        c.root = object("Car", at);
        c.rb = body(c.root, kMass);
        c.rb->centerOfMass = Vec3(0, 0.2f, 0);
        auto* chassis = box(c.root, Vec3(1.8f, 0.6f, 4));
        chassis->center = Vec3(0, 0.5f, 0);
        const Vec3 mounts[4] = {{-0.8f, 0.3f, 1.4f}, {0.8f, 0.3f, 1.4f}, {-0.8f, 0.3f, -1.4f}, {0.8f, 0.3f, -1.4f}};
        for (int i = 0; i < 4; ++i) {
            GameObject* w = object("Wheel" + std::to_string(i), at + mounts[i], c.root);
            w->transform().setLocalRotation(wheelTilt);
            c.wheels[i] = w->addComponent<WheelCollider>();
        }
        return c;
    }
};

TEST_F(WheelColliderTest, RestsOnItsSpringsWithoutCreeping) {
    ground();
    Car c = car(Vec3(0, 0.5f, 0));
    stepSeconds(2);
    const Vec3 settled = c.root->transform().position();
    stepSeconds(2);
    const float expected = kMass * 9.81f / (4 * c.wheels[0]->spring); // static compression
    for (WheelCollider* w : c.wheels) {
        EXPECT_TRUE(w->isGrounded());
        EXPECT_NEAR(w->compression(), expected, 0.25f * expected);
        WheelHit hit;
        ASSERT_TRUE(w->getGroundHit(hit));
        EXPECT_NEAR(hit.force, kMass * 9.81f / 4, 0.2f * kMass * 9.81f / 4);
        EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
        EXPECT_NEAR(hit.forwardSlip, 0.0f, 0.01f);
        EXPECT_NEAR(hit.sidewaysSlip, 0.0f, 0.01f);
    }
    EXPECT_LT(glm::length(c.root->transform().position() - settled), 1e-3f) << "no creep, no jitter";
    // Resting on its wheels: the chassis is clear of the road.
    EXPECT_NEAR(c.root->transform().position().y, 0.25f - expected, 0.02f);
}

TEST_F(WheelColliderTest, AirborneWheelsHangAtFullTravel) {
    Car c = car(Vec3(0, 50, 0));
    step(2);
    for (WheelCollider* w : c.wheels) {
        EXPECT_FALSE(w->isGrounded());
        WheelHit hit;
        EXPECT_FALSE(w->getGroundHit(hit));
        EXPECT_EQ(w->compression(), 0.0f);
        Vec3 p;
        Quat q;
        w->getWorldPose(p, q);
        const Vec3 mount = w->transform().position();
        EXPECT_NEAR(p.y, mount.y - w->suspensionDistance, 1e-3f);
    }
}

TEST_F(WheelColliderTest, MotorDrivesForwardAndBrakesStopIt) {
    ground();
    Car c = car(Vec3(0, 0.3f, 0));
    stepSeconds(1);
    c.drive(600);
    stepSeconds(4);
    const float speed = c.forwardSpeed();
    // 2 x 600 N m / 0.35 m = 3.4 kN on 1.2 t: about 2.9 m/s^2 less rolling resistance.
    EXPECT_GT(speed, 9.0f);
    EXPECT_LT(speed, 12.5f);
    EXPECT_GT(c.root->transform().position().z, 15.0f) << "forward is +Z";
    EXPECT_NEAR(c.root->transform().position().x, 0.0f, 0.1f) << "straight";
    EXPECT_GT(c.wheels[2]->rpm(), 0.0f);

    // 4 x 700 N m / 0.35 m = 8 kN of brakes: 6.7 m/s^2, within what the tyres hold.
    c.drive(0, 700);
    const float startZ = c.root->transform().position().z;
    stepSeconds(4);
    EXPECT_NEAR(c.forwardSpeed(), 0.0f, 0.05f);
    const float ideal = speed * speed / (2 * 4 * 700 / 0.35f / kMass);
    EXPECT_NEAR(c.root->transform().position().z - startZ, ideal, 0.15f * ideal);
    WheelHit hit;
    ASSERT_TRUE(c.wheels[0]->getGroundHit(hit));
    EXPECT_NEAR(hit.forwardSlip, 0.0f, 0.02f) << "stopped, not sliding";
}

TEST_F(WheelColliderTest, LockedBrakesAndWheelSpinShowForwardSlip) {
    ground();
    Car c = car(Vec3(0, 0.3f, 0));
    stepSeconds(1);
    c.rb->setVelocity(Vec3(0, 0, 20));
    c.drive(0, 20000); // far beyond what the tyres can hold: they lock and slide
    stepSeconds(0.2);
    WheelHit hit;
    ASSERT_TRUE(c.wheels[0]->getGroundHit(hit));
    EXPECT_GT(hit.forwardSlip, 0.5f);
    EXPECT_EQ(c.wheels[0]->rpm(), 0.0f);
    EXPECT_LT(c.forwardSpeed(), 20 - 0.1f * 9.81f * 0.2f * 2) << "sliding tyres still brake";

    freshWorld();
    ground();
    c = car(Vec3(0, 0.3f, 0));
    stepSeconds(1);
    c.drive(8000); // wheel spin from standstill
    stepSeconds(0.2);
    ASSERT_TRUE(c.wheels[2]->getGroundHit(hit));
    EXPECT_LT(hit.forwardSlip, -0.3f);
    ASSERT_TRUE(c.wheels[0]->getGroundHit(hit));
    EXPECT_NEAR(hit.forwardSlip, 0.0f, 0.05f) << "the undriven front wheels roll";
}

TEST_F(WheelColliderTest, SteeringTurnsTheCarWithSidewaysSlip) {
    ground();
    Car c = car(Vec3(0, 0.3f, 0));
    stepSeconds(1);
    c.rb->setVelocity(Vec3(0, 0, 15));
    c.drive(300, 0, 15);
    step(6);
    WheelHit hit;
    ASSERT_TRUE(c.wheels[0]->getGroundHit(hit));
    EXPECT_GT(std::abs(hit.sidewaysSlip), 0.02f);
    Vec3 p;
    Quat q;
    c.wheels[0]->getWorldPose(p, q);
    const Vec3 axle = q * Vec3(1, 0, 0); // the spin turns about it
    EXPECT_NEAR(axle.z, -std::sin(15 * math::kDeg2Rad), 0.05f) << "the steered wheel points right";
    stepSeconds(1);
    EXPECT_GT(c.root->transform().forward().x, 0.3f) << "positive steer turns right";
    EXPECT_GT(c.root->transform().up().y, 0.95f) << "and the car stays on its wheels";
}

struct TiltCase {
    float pitch; // degrees the springs lean forwards
    float roll;  // degrees they lean right
    float steer; // of the front wheels
};

// Springs leaning along the road (a body pitched against it, a leaning bike with its front
// wheel turned) on freely rolling wheels: nothing holds the tyres along their heading, so
// nothing may push the car along either, standing or rolling.
TEST_F(WheelColliderTest, TiltedSpringsNeverPushAFreelyRollingCarAlong) {
    const TiltCase cases[] = {{8, 0, 0}, {-8, 0, 0}, {0, 15, 20}, {0, -15, 20}, {0, 15, -20}, {5, 10, 15}};
    ground();
    for (const auto& t : cases) {
        SCOPED_TRACE("pitch " + std::to_string(t.pitch) + ", roll " + std::to_string(t.roll) + ", steer " +
                     std::to_string(t.steer));
        const Quat tilt = glm::angleAxis(t.pitch * math::kDeg2Rad, Vec3(1, 0, 0)) *
                          glm::angleAxis(-t.roll * math::kDeg2Rad, Vec3(0, 0, 1));
        Car c = car(Vec3(0, 0.35f, 0), tilt);
        c.drive(0, 0, t.steer);
        stepSeconds(1);
        const Vec3 rest = c.root->transform().position();
        stepSeconds(3);
        EXPECT_LT(glm::length(c.root->transform().position() - rest), 0.05f) << "standing, it creeps";

        c.rb->setVelocity(c.root->transform().forward() * 8.0f);
        step(1);
        const float v0 = glm::length(c.rb->velocity());
        float fastest = v0;
        for (int i = 0; i < 180; ++i) {
            step(1);
            fastest = std::max(fastest, glm::length(c.rb->velocity()));
        }
        EXPECT_LE(fastest, v0 * 1.01f + 0.02f) << "rolling, it speeds up";
        EXPECT_GT(glm::length(c.rb->velocity()), (t.steer == 0 ? 0.85f : 0.5f) * v0) << "rolling, it is held back";
        World::destroyImmediate(c.root);
    }
}

TEST_F(WheelColliderTest, SuspensionRaysStandOnSolidsNeverOnTriggers) {
    ground();
    // A checkpoint trigger filling the space under the car, and a coin right under a wheel.
    box(object("Checkpoint", Vec3(0, 0.5f, 0)), Vec3(6, 1, 6), true);
    sphere(object("Coin", Vec3(-0.8f, 0.1f, 1.4f)), 0.3f, true);
    Car c = car(Vec3(0, 0.5f, 0));
    stepSeconds(2);
    for (WheelCollider* w : c.wheels) {
        WheelHit hit;
        ASSERT_TRUE(w->getGroundHit(hit));
        EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
    }
    // A wheel's layer mask decides what it stands on: this one ignores the ground's layer.
    at("/Ground")->setLayer(8);
    c.wheels[0]->layerMask = ~layers::mask(8);
    c.rb->wakeUp();
    physicsSteps(2);
    EXPECT_FALSE(c.wheels[0]->isGrounded());
    EXPECT_TRUE(c.wheels[1]->isGrounded());
}

} // namespace
