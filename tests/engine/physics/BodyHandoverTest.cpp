// Bodies handed between game code and the simulation: a hidden character moved by its
// transform and shown again (getting out of a vehicle), and a rider's kinematic limb below a
// moving body turned into a simulated one and back (a ragdoll and its reset).
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixture.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

class BodyHandover : public PhysicsTest {};

TEST_F(BodyHandover, HiddenBodyMovedByItsTransformAppearsWhereItWasPut) {
    struct Case {
        const char* name;
        bool kinematic;
        bool gravity;
    } cases[] = {{"dynamic", false, true}, {"dynamic without gravity", false, false}, {"kinematic", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        ground();
        GameObject* hero = object("Hero", Vec3(0, 1, 0));
        box(hero, Vec3(0.5f, 2, 0.5f));
        auto* rb = body(hero, 70, c.gravity);
        rb->setKinematic(c.kinematic);
        rb->setConstraints(RigidbodyConstraints::FreezeRotation);
        physicsSteps(25);
        hero->setActive(false);
        physicsSteps(5);
        hero->transform().setPosition(Vec3(40, 3, -12));
        hero->setActive(true);
        EXPECT_NEAR(glm::length(rb->position() - Vec3(40, 3, -12)), 0.0f, 1e-3f) << "at once";
        physicsSteps(1);
        EXPECT_NEAR(hero->transform().position().x, 40.0f, 1e-3f);
        EXPECT_NEAR(hero->transform().position().z, -12.0f, 1e-3f);
        EXPECT_GT(hero->transform().position().y, 2.5f) << "not put back where it was hidden";
        physicsSteps(100);
        const float restY = c.kinematic || !c.gravity ? 3.0f : 1.0f;
        EXPECT_NEAR(hero->transform().position().y, restY, 0.05f);
        EXPECT_NEAR(hero->transform().position().x, 40.0f, 1e-2f);
    }
}

TEST_F(BodyHandover, KinematicLimbMadeSimulatedFallsOnItsOwnAndRidesAgainOnceKinematic) {
    ground();
    GameObject* bike = object("Bike", Vec3(0, 0.5f, 0));
    box(bike, Vec3(0.4f, 1, 1.6f));
    auto* bikeBody = body(bike, 150);
    bikeBody->setConstraints(RigidbodyConstraints::FreezeRotation);
    GameObject* limb = object("Limb", Vec3(0.7f, 1.5f, 0), bike);
    auto* limbCollider = box(limb, Vec3(0.3f, 0.3f, 0.3f), true);
    auto* limbBody = body(limb, 5);
    limbBody->setKinematic(true);
    physicsSteps(25);
    bikeBody->setVelocity(Vec3(0, 0, 4));
    physicsSteps(25);
    EXPECT_NEAR(glm::length(limb->transform().position() - bike->transform().position() - Vec3(0.7f, 1, 0)), 0.0f, 0.02f)
        << "posed: it rides along";

    // Crash: the limb turns solid and simulated and gets the bike's velocity once.
    limbCollider->setTrigger(false);
    limbBody->setKinematic(false);
    limbBody->setVelocity(bikeBody->velocity());
    bikeBody->setVelocity(Vec3(0));
    physicsSteps(100);
    const Vec3 lying = limb->transform().position();
    EXPECT_NEAR(lying.y, 0.15f, 0.03f) << "it falls to the ground and lies on it";
    EXPECT_GT(lying.z - bike->transform().position().z, 0.5f) << "thrown on ahead of the bike";

    // The bike rolling on leaves a simulated limb where it lies (moving the bike's transform
    // by code would carry it along, as it carries every child).
    bikeBody->setVelocity(Vec3(-5, 0, 0));
    physicsSteps(10);
    EXPECT_LT(bike->transform().position().x, -0.5f);
    EXPECT_NEAR(glm::length(limb->transform().position() - lying), 0.0f, 0.05f);

    // Reset: kinematic and a trigger again, put back on its seat, it rides along once more.
    limbBody->setKinematic(true);
    limbCollider->setTrigger(true);
    limb->transform().setLocalPosition(Vec3(0.7f, 1, 0));
    limb->transform().setLocalRotation(math::identity());
    bikeBody->setVelocity(Vec3(0, 0, 3));
    physicsSteps(25);
    EXPECT_NEAR(glm::length(limb->transform().position() - bike->transform().position() - Vec3(0.7f, 1, 0)), 0.0f, 0.02f);
    EXPECT_NEAR(glm::length(limbBody->position() - limb->transform().position()), 0.0f, 0.02f);
}

TEST_F(BodyHandover, TriggerPartOfABodyPassesThroughWhatItTouchesWhereASolidOneStops) {
    // A bike whose chassis is solid and whose rider's knee (no body of its own) is a trigger
    // sticking out to the side, gliding past a post that only the knee reaches.
    struct Case {
        const char* name;
        bool solidKnee;
        bool passes;
    } cases[] = {{"trigger knee", false, true}, {"solid knee", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        GameObject* post = object("Post", Vec3(0.8f, 0.6f, 4));
        box(post, Vec3(0.3f, 1.2f, 0.3f));
        auto* postLog = post->addComponent<ContactLog>();
        GameObject* bike = object("Bike", Vec3(0, 0.5f, 0));
        box(bike, Vec3(0.4f, 1, 1.6f));
        auto* rb = body(bike, 150, false); // gliding, so that nothing but the post slows it
        rb->setConstraints(RigidbodyConstraints::FreezeRotation);
        GameObject* knee = object("Knee", Vec3(0.8f, 0.6f, 0), bike);
        box(knee, Vec3(0.3f, 0.3f, 0.3f), !c.solidKnee);
        auto* kneeLog = knee->addComponent<ContactLog>();
        auto* bikeLog = bike->addComponent<ContactLog>();
        physicsSteps(10);
        rb->setVelocity(Vec3(0, 0, 4));
        physicsSteps(100);
        if (c.passes) {
            EXPECT_GT(bike->transform().position().z, 5.0f) << "the knee passes through the post";
            EXPECT_EQ(std::count(kneeLog->events.begin(), kneeLog->events.end(), "TriggerEnter Post"), 1);
            EXPECT_EQ(std::count(bikeLog->events.begin(), bikeLog->events.end(), "TriggerEnter Post"), 1)
                << "the body's object hears its part";
            EXPECT_EQ(postLog->count("TriggerEnter"), 1);
            EXPECT_EQ(postLog->count("CollisionEnter"), 0);
        } else {
            EXPECT_LT(bike->transform().position().z, 4.0f) << "the knee stops at the post";
            EXPECT_GE(postLog->count("CollisionEnter"), 1);
            EXPECT_EQ(postLog->count("TriggerEnter"), 0);
        }
        EXPECT_NEAR(knee->transform().position().z, bike->transform().position().z, 1e-3f);
    }
}

} // namespace
