// Exits of touches that end because one side leaves (solid contacts and triggers, whichever
// side leaves), and triggers on kinematic parts carried by a moving body (a rider's limbs on
// a bike) against still scenery.
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixture.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

class ContactExits : public PhysicsTest {};

enum class Leave { DisableCollider, DeactivateObject, DestroyObject };

void leave(GameObject* g, Collider* c, Leave how) {
    switch (how) {
    case Leave::DisableCollider: c->setEnabled(false); break;
    case Leave::DeactivateObject: g->setActive(false); break;
    case Leave::DestroyObject: World::destroyImmediate(g); break;
    }
}

TEST_F(ContactExits, ASideThatLeavesWhileTouchingEndsTheTouchOnTheOtherSide) {
    struct Case {
        const char* name;
        bool trigger;     // a trigger zone (else a crate resting on a solid floor)
        bool leaverIsBody; // the dynamic side leaves (else the still side does)
        Leave how;
    } cases[] = {
        {"crate collider disabled", false, true, Leave::DisableCollider},
        {"crate deactivated", false, true, Leave::DeactivateObject},
        {"crate destroyed", false, true, Leave::DestroyObject},
        {"floor collider disabled", false, false, Leave::DisableCollider},
        {"floor deactivated", false, false, Leave::DeactivateObject},
        {"floor destroyed", false, false, Leave::DestroyObject},
        {"zone collider disabled", true, false, Leave::DisableCollider},
        {"zone deactivated", true, false, Leave::DeactivateObject},
        {"zone destroyed", true, false, Leave::DestroyObject},
    };
    const std::string enter = "Enter", exit = "Exit";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        const std::string kind = c.trigger ? "Trigger" : "Collision";
        GameObject* still = object("Still", Vec3(0, c.trigger ? 0.0f : -0.5f, 0));
        auto* stillCollider = box(still, c.trigger ? Vec3(2, 2, 2) : Vec3(20, 1, 20), c.trigger);
        GameObject* mover = object("Mover", Vec3(0, c.trigger ? 0.0f : 0.5f, 0));
        auto* moverCollider = box(mover, Vec3(1, 1, 1));
        body(mover, 2, !c.trigger);
        auto* stillLog = still->addComponent<ContactLog>();
        auto* moverLog = mover->addComponent<ContactLog>();
        physicsSteps(10);
        ASSERT_EQ(stillLog->count(kind + enter), 1);
        ASSERT_EQ(moverLog->count(kind + enter), 1);

        // The side that stays keeps its log; read the leaver's before it may be destroyed.
        ContactLog* stayingLog = c.leaverIsBody ? stillLog : moverLog;
        if (c.leaverIsBody) leave(mover, moverCollider, c.how);
        else leave(still, stillCollider, c.how);
        EXPECT_EQ(stayingLog->count(kind + exit), 1) << "at once, before any further step";
        physicsSteps(5);
        EXPECT_EQ(stayingLog->count(kind + exit), 1) << "and only once";
        EXPECT_EQ(stayingLog->count(kind + enter), 1);
    }
}

TEST_F(ContactExits, DisabledSolidColliderEndsTheTouchOnItsOwnSideToo) {
    GameObject* floor = ground("Floor");
    auto* floorLog = floor->addComponent<ContactLog>();
    GameObject* crate = object("Crate", Vec3(0, 0.5f, 0));
    auto* crateBox = box(crate, Vec3(1, 1, 1));
    body(crate, 2);
    auto* crateLog = crate->addComponent<ContactLog>();
    physicsSteps(10);
    ASSERT_EQ(crateLog->count("CollisionEnter"), 1);
    crateBox->setEnabled(false);
    EXPECT_EQ(crateLog->count("CollisionExit"), 1) << "the leaver hears its own exit";
    EXPECT_EQ(floorLog->count("CollisionExit"), 1);
}

TEST_F(ContactExits, KinematicPartCarriedByAMovingBodyTriggersOnStillScenery) {
    // A bike body with a kinematic rider limb below it whose collider is a trigger; the bike
    // rolls through a still wall box with no body of its own.
    GameObject* wall = object("Wall", Vec3(0, 1, 0));
    box(wall, Vec3(0.5f, 2, 4));
    auto* wallLog = wall->addComponent<ContactLog>();
    GameObject* bike = object("Bike", Vec3(-4, 0.3f, 0));
    box(bike, Vec3(0.4f, 0.4f, 0.4f), true);
    body(bike, 100, false);
    GameObject* limb = object("Limb", Vec3(-4, 1.2f, 0), bike);
    auto* limbCollider = sphere(limb, 0.15f, true);
    auto* limbBody = body(limb, 5, false);
    limbBody->setKinematic(true);
    auto* limbLog = limb->addComponent<ContactLog>();
    step(1);
    bike->getComponent<Rigidbody>()->setVelocity(Vec3(6, 0, 0));
    stepSeconds(1.5);
    EXPECT_GT(bike->transform().position().x, 3.0f);
    EXPECT_NEAR(limb->transform().position().x, bike->transform().position().x, 1e-3f) << "carried along";
    EXPECT_EQ(limbCollider->attachedRigidbody(), limbBody) << "its own body, not the bike's";
    EXPECT_EQ(limbLog->count("TriggerEnter"), 1);
    EXPECT_EQ(limbLog->count("TriggerExit"), 1);
    EXPECT_EQ(std::count(wallLog->events.begin(), wallLog->events.end(), "TriggerEnter Limb"), 1);
}

} // namespace
