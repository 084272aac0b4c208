// A posed figure (kinematic bodies with trigger colliders only, below a vehicle's body) rides
// with the vehicle: each of its triggers still reports its own contacts, follows the vehicle
// while it moves and the limb it is on when code poses it, never touches its own vehicle, and
// its bodies read where their transforms put them.
#include "PhysicsFixture.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

using namespace citydrive;
using namespace citydrive::test;

namespace {

class FigureTriggers : public PhysicsTest {
protected:
    struct Figure {
        GameObject* cart;
        GameObject* torso;
        GameObject* arm;
        GameObject* hand;
    };
    // A floating cart (dynamic, no gravity) carrying a torso whose box trigger overlaps the
    // cart's own box, and an arm (a body of its own) whose hand is a sphere trigger 0.6 m out
    // along the arm's X axis.
    static Figure figure(const Vec3& at) {
        Figure f{};
        f.cart = object("Cart", at);
        box(f.cart, Vec3(1, 0.5f, 1));
        Rigidbody* cart = body(f.cart, 50, false);
        cart->angularDrag = 0;
        f.torso = object("Torso", at + Vec3(0, 0.4f, 0), f.cart);
        box(f.torso, Vec3(0.3f, 0.5f, 0.3f), true);
        body(f.torso)->isKinematic = true;
        f.torso->addComponent<ContactLog>();
        f.arm = object("Arm", at + Vec3(0, 0.6f, 0), f.torso);
        body(f.arm)->isKinematic = true;
        f.hand = object("Hand", at + Vec3(0.6f, 0.6f, 0), f.arm);
        sphere(f.hand, 0.1f, true);
        f.hand->addComponent<ContactLog>();
        return f;
    }
};

TEST_F(FigureTriggers, EachTriggerRidesWithTheVehicleAndTellsItsOwnContactsButNeverTheVehicles) {
    Figure f = figure(Vec3(0, 1, 0));
    // A wall at the torso's height only: the cart passes under it.
    GameObject* wall = object("Wall", Vec3(5, 2.0f, 0));
    box(wall, Vec3(0.2f, 1.2f, 3));
    physicsSteps(2);
    f.cart->getComponent<Rigidbody>()->setVelocity(Vec3(4, 0, 0));
    auto* torsoLog = f.torso->getComponent<ContactLog>();
    auto* handLog = f.hand->getComponent<ContactLog>();
    float torsoEnteredAt = -1, handEnteredAt = -1;
    for (int i = 0; i < 100; ++i) {
        physicsSteps(1);
        if (torsoEnteredAt < 0 && torsoLog->count("TriggerEnter") > 0)
            torsoEnteredAt = f.cart->transform().position().x;
        if (handEnteredAt < 0 && handLog->count("TriggerEnter") > 0) handEnteredAt = f.cart->transform().position().x;
    }
    EXPECT_EQ(torsoLog->count("TriggerEnter"), 1);
    EXPECT_EQ(torsoLog->count("TriggerExit"), 1);
    EXPECT_EQ(handLog->count("TriggerEnter"), 1);
    for (const auto& e : torsoLog->events) EXPECT_EQ(e.find("Cart"), std::string::npos) << e;
    // The torso's box reaches 0.15 m ahead of the cart's centre, the hand's sphere 0.7 m:
    // each enters when its own shape meets the wall's face at x = 4.9 (seen up to a sub-step
    // later, read after a frame of up to two steps: 0.2 m at 4 m/s).
    EXPECT_GT(torsoEnteredAt, 4.9f - 0.15f - 0.02f);
    EXPECT_LT(torsoEnteredAt, 4.9f - 0.15f + 0.25f);
    EXPECT_GT(handEnteredAt, 4.9f - 0.7f - 0.02f);
    EXPECT_LT(handEnteredAt, 4.9f - 0.7f + 0.25f);
    // Its bodies read where their transforms are, though the step does not move them.
    Rigidbody* torso = f.torso->getComponent<Rigidbody>();
    EXPECT_LT(glm::length(torso->position() - f.torso->transform().position()), 1e-4f);
    EXPECT_GT(torso->position().x, 6.0f);
}

TEST_F(FigureTriggers, ATriggerFollowsTheLimbCodePosesAndAPartCanBeMovedByHand) {
    Figure f = figure(Vec3(0, 1, 0));
    // A post the hand reaches only when the arm is turned a quarter about Y (hand at -Z).
    GameObject* post = object("Post", Vec3(0, 1.6f, -0.6f));
    box(post, Vec3(0.1f, 0.1f, 0.1f));
    physicsSteps(3);
    auto* handLog = f.hand->getComponent<ContactLog>();
    EXPECT_EQ(handLog->count("TriggerEnter"), 0);
    f.arm->transform().setLocalRotation(math::fromEuler(Vec3(0, 90, 0)));
    physicsSteps(2);
    EXPECT_EQ(handLog->count("TriggerEnter"), 1) << "the hand did not follow the arm";
    f.arm->transform().setLocalRotation(Quat(1, 0, 0, 0));
    physicsSteps(2);
    EXPECT_EQ(handLog->count("TriggerExit"), 1);
    // A posed part put elsewhere by code (a teleport) stays consistent and its trigger with it.
    Rigidbody* arm = f.arm->getComponent<Rigidbody>();
    arm->teleport(Vec3(0.6f, 1.6f, -0.6f), Quat(1, 0, 0, 0)); // the hand 0.6 m further along X
    EXPECT_LT(glm::length(arm->position() - Vec3(0.6f, 1.6f, -0.6f)), 1e-4f);
    arm->teleport(Vec3(-0.6f, 1.6f, -0.6f), Quat(1, 0, 0, 0)); // the hand onto the post
    physicsSteps(2);
    EXPECT_EQ(handLog->count("TriggerEnter"), 2);
    // Taken off the cart (no longer below another body) and carried away, the arm and its
    // hand go with their own transform, not the cart's.
    f.arm->transform().setParent(nullptr);
    f.cart->getComponent<Rigidbody>()->setVelocity(Vec3(0, 0, 5));
    physicsSteps(20);
    EXPECT_EQ(handLog->count("TriggerExit"), 1) << "the hand left the post with the cart";
    f.arm->transform().setPosition(Vec3(-0.6f, 1.6f, 3.0f));
    physicsSteps(2);
    EXPECT_EQ(handLog->count("TriggerExit"), 2);
}

} // namespace
