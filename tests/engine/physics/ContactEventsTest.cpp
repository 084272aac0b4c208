// Trigger and collision steps: enter once, stay while touching, exit once; who hears them;
// the exits of colliders that leave while touching; what moves without a dynamic body.
#include <functional>

#include <gtest/gtest.h>

#include "engine/FrameLoop.h"
#include "engine/physics/PhysicsWorld.h"
#include "PhysicsFixture.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// How the visitor crosses a 2 m trigger box at the origin, starting 4 m to its left.
enum class Mover { DynamicBody, KinematicByTransform, KinematicMovePosition, PlainCollider };

struct Counts {
    int enter, exit;
    bool stays;
};

struct CrossingCase {
    const char* name;
    Mover mover;
    bool triggerZone; // the zone is a trigger (else a solid box and the visitor a trigger)
    Counts expected;
};

class ContactEvents : public PhysicsTest {
protected:
    // Moves the visitor 8 m to the right over 1 s, whatever kind it is.
    void cross(GameObject* visitor, Mover mover) {
        auto* rb = visitor->getComponent<Rigidbody>();
        if (mover == Mover::DynamicBody) rb->setVelocity(Vec3(8, 0, 0));
        for (int i = 0; i < 60; ++i) {
            if (mover == Mover::KinematicByTransform || mover == Mover::PlainCollider)
                visitor->transform().translate(Vec3(8.0f / 60, 0, 0));
            // Aims at an absolute point: frames without a physics step just aim further.
            if (mover == Mover::KinematicMovePosition) rb->movePosition(Vec3(-4 + 8.0f * (i + 1) / 60, 0, 0));
            step(1);
        }
    }
};

TEST_F(ContactEvents, CrossingATriggerEntersOnceStaysAndExitsOnceOnBothSides) {
    const CrossingCase cases[] = {
        {"dynamic body through trigger", Mover::DynamicBody, true, {1, 1, true}},
        {"kinematic body moved by its transform", Mover::KinematicByTransform, true, {1, 1, true}},
        {"kinematic body moved by movePosition", Mover::KinematicMovePosition, true, {1, 1, true}},
        {"plain collider moved by its transform", Mover::PlainCollider, true, {1, 1, true}},
        {"trigger visitor through a solid static box", Mover::KinematicByTransform, false, {1, 1, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        GameObject* zone = object("Zone", Vec3(0, 0, 0));
        box(zone, Vec3(2, 2, 2), c.triggerZone);
        auto* zoneLog = zone->addComponent<ContactLog>();
        GameObject* visitor = object("Visitor", Vec3(-4, 0, 0));
        sphere(visitor, 0.25f, !c.triggerZone);
        if (c.mover != Mover::PlainCollider) {
            auto* rb = body(visitor, 1, false);
            rb->isKinematic = c.mover != Mover::DynamicBody;
        }
        auto* visitorLog = visitor->addComponent<ContactLog>();
        step(1);
        cross(visitor, c.mover);
        for (ContactLog* log : {zoneLog, visitorLog}) {
            const std::string other = log == zoneLog ? "Visitor" : "Zone";
            EXPECT_EQ(log->count("TriggerEnter"), c.expected.enter) << other;
            EXPECT_EQ(log->count("TriggerExit"), c.expected.exit) << other;
            EXPECT_EQ(log->count("TriggerStay") > 0, c.expected.stays) << other;
            EXPECT_EQ(log->count("CollisionEnter"), 0);
            ASSERT_FALSE(log->events.empty());
            EXPECT_EQ(log->events.front(), "TriggerEnter " + other);
            EXPECT_EQ(log->events.back(), "TriggerExit " + other);
        }
        // The visitor really went through (nothing solid stopped it).
        EXPECT_GT(visitor->transform().position().x, 3.0f);
    }
}

TEST_F(ContactEvents, SceneryNeverTriggersSceneryThatStaysStill) {
    // Static trigger overlapping static scenery and a kinematic solid resting in scenery.
    GameObject* zone = object("Zone", Vec3(0, 0, 0));
    box(zone, Vec3(4, 4, 4), true);
    auto* zoneLog = zone->addComponent<ContactLog>();
    GameObject* wall = object("Wall", Vec3(1, 0, 0));
    box(wall, Vec3(1, 1, 1));
    auto* wallLog = wall->addComponent<ContactLog>();
    GameObject* platform = object("Platform", Vec3(1.2f, 0, 0));
    box(platform, Vec3(1, 1, 1));
    body(platform)->isKinematic = true;
    step(30);
    EXPECT_EQ(zoneLog->count("TriggerEnter"), 1) << "only the kinematic body";
    EXPECT_EQ(wallLog->events.size(), 0u) << "a kinematic solid and scenery do not touch";
}

TEST_F(ContactEvents, RestingBodyEntersOnceStaysAndExitsWhenLifted) {
    GameObject* floor = ground();
    auto* floorLog = floor->addComponent<ContactLog>();
    GameObject* crate = object("Crate", Vec3(0, 1.0f, 0));
    box(crate, Vec3(1, 1, 1));
    body(crate, 5);
    auto* log = crate->addComponent<ContactLog>();
    stepSeconds(1.5);
    EXPECT_EQ(log->count("CollisionEnter"), 1);
    EXPECT_GT(log->count("CollisionStay"), 30) << "stays every step while awake";
    EXPECT_EQ(log->count("CollisionExit"), 0);
    EXPECT_EQ(floorLog->count("CollisionEnter"), 1);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);

    // What the step reported: contacts on the crate's bottom, normal pointing up at the crate.
    const Collision& c = log->lastCollision;
    EXPECT_EQ(c.gameObject, floor);
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_GT(c.contactCount(), 0);
    EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 0.01f);
    EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.05f);
    EXPECT_EQ(floorLog->lastCollision.gameObject, crate);
    EXPECT_NEAR(floorLog->lastCollision.contacts[0].normal.y, -1.0f, 0.01f);

    crate->getComponent<Rigidbody>()->setPosition(Vec3(0, 5, 0));
    physicsSteps(3);
    EXPECT_EQ(log->count("CollisionExit"), 1);
    EXPECT_EQ(floorLog->count("CollisionExit"), 1);
}

TEST_F(ContactEvents, ABodyAsleepOnTheGroundRestsUntilWokenThenStaysOrExits) {
    GameObject* floor = ground();
    auto* floorLog = floor->addComponent<ContactLog>();
    GameObject* crate = object("Crate", Vec3(0, 1.0f, 0));
    box(crate, Vec3(1, 1, 1));
    auto* rb = body(crate, 5);
    auto* log = crate->addComponent<ContactLog>();
    stepSeconds(4);
    ASSERT_TRUE(rb->isSleeping());
    EXPECT_EQ(log->count("CollisionEnter"), 1);
    EXPECT_EQ(Physics::world().stats().touchingPairs, 1u) << "a resting pair still touches";

    // Asleep on scenery: the pair rests, no stay steps on either side.
    const int stays = log->count("CollisionStay"), floorStays = floorLog->count("CollisionStay");
    stepSeconds(1);
    EXPECT_EQ(log->count("CollisionStay"), stays);
    EXPECT_EQ(floorLog->count("CollisionStay"), floorStays);
    EXPECT_EQ(log->count("CollisionExit"), 0);

    // Woken where it lies: stays again, no second enter.
    rb->wakeUp();
    physicsSteps(2);
    EXPECT_GT(log->count("CollisionStay"), stays);
    EXPECT_EQ(log->count("CollisionEnter"), 1);
    stepSeconds(4);
    ASSERT_TRUE(rb->isSleeping());

    // Woken by being lifted off: the exit on both sides.
    rb->setPosition(Vec3(0, 5, 0));
    physicsSteps(3);
    EXPECT_EQ(log->count("CollisionExit"), 1);
    EXPECT_EQ(floorLog->count("CollisionExit"), 1);
    EXPECT_EQ(Physics::world().stats().touchingPairs, 0u);
}

TEST_F(ContactEvents, ABodyAsleepThatIsTakenAwayExitsAtOnce) {
    GameObject* floor = ground();
    auto* floorLog = floor->addComponent<ContactLog>();
    GameObject* crate = object("Crate", Vec3(0, 1.0f, 0));
    box(crate, Vec3(1, 1, 1));
    auto* rb = body(crate, 5);
    stepSeconds(4);
    ASSERT_TRUE(rb->isSleeping());
    crate->setActive(false);
    EXPECT_EQ(floorLog->count("CollisionExit"), 1);
    EXPECT_EQ(Physics::world().stats().touchingPairs, 0u);
}

TEST_F(ContactEvents, ImpactReportsRelativeVelocity) {
    ground();
    GameObject* ball = object("Ball", Vec3(0, 3, 0));
    sphere(ball, 0.5f);
    body(ball)->setVelocity(Vec3(0, -10, 0));
    auto* log = ball->addComponent<ContactLog>();
    stepSeconds(0.5);
    ASSERT_EQ(log->count("CollisionEnter"), 1);
    // Ground minus ball, just before the impact: the ball fell at 10 m/s plus what gravity added.
    EXPECT_NEAR(log->enterCollision.relativeVelocity.x, 0.0f, 1e-3f);
    EXPECT_GT(log->enterCollision.relativeVelocity.y, 10.0f);
    EXPECT_LT(log->enterCollision.relativeVelocity.y, 13.0f);
    EXPECT_GT(glm::length(log->enterCollision.impulse), 0.0f);
}

TEST_F(ContactEvents, LeavingWhileTouchingDeliversTheExitAtOnce) {
    enum class Leave { DisableCollider, DeactivateObject, DestroyObject, DisableBody };
    struct Case {
        const char* name;
        Leave how;
        bool exits;
    } cases[] = {
        {"collider disabled", Leave::DisableCollider, true},
        {"object deactivated", Leave::DeactivateObject, true},
        {"object destroyed", Leave::DestroyObject, true},
        // Without its body the collider is still scenery, and still scenery does not
        // trigger scenery: the touch ends.
        {"rigid body disabled", Leave::DisableBody, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        GameObject* zone = object("Zone", Vec3(0, 0, 0));
        box(zone, Vec3(2, 2, 2), true);
        auto* zoneLog = zone->addComponent<ContactLog>();
        GameObject* visitor = object("Visitor", Vec3(0, 0, 0));
        auto* col = sphere(visitor, 0.25f);
        body(visitor, 1, false);
        physicsSteps(3);
        ASSERT_EQ(zoneLog->count("TriggerEnter"), 1);
        switch (c.how) {
        case Leave::DisableCollider: col->setEnabled(false); break;
        case Leave::DeactivateObject: visitor->setActive(false); break;
        case Leave::DestroyObject: World::destroyImmediate(visitor); break;
        case Leave::DisableBody: visitor->getComponent<Rigidbody>()->setEnabled(false); break;
        }
        if (c.how != Leave::DisableBody) {
            EXPECT_EQ(zoneLog->count("TriggerExit"), 1) << "before any further step";
        }
        physicsSteps(3);
        EXPECT_EQ(zoneLog->count("TriggerExit"), c.exits ? 1 : 0);
        EXPECT_EQ(zoneLog->count("TriggerEnter"), 1);
    }
}

TEST_F(ContactEvents, ReEnablingInsideEntersAgain) {
    GameObject* zone = object("Zone", Vec3(0, 0, 0));
    auto* trigger = box(zone, Vec3(2, 2, 2), true);
    auto* zoneLog = zone->addComponent<ContactLog>();
    GameObject* visitor = object("Visitor", Vec3(0, 0, 0));
    sphere(visitor, 0.25f);
    body(visitor, 1, false);
    physicsSteps(2);
    trigger->setEnabled(false);
    physicsSteps(2);
    trigger->setEnabled(true);
    physicsSteps(2);
    EXPECT_EQ(zoneLog->count("TriggerEnter"), 2);
    EXPECT_EQ(zoneLog->count("TriggerExit"), 1);
}

TEST_F(ContactEvents, StepsReachTheBodyObjectFromAChildCollider) {
    // A car: the rigid body on the root, its trigger "sensor" and solid chassis on children.
    GameObject* zone = object("Zone", Vec3(0, 0, 0));
    box(zone, Vec3(2, 2, 2), true);
    GameObject* car = object("Car", Vec3(-4, 0, 0));
    body(car, 1, false);
    auto* carLog = car->addComponent<ContactLog>();
    GameObject* chassis = object("Chassis", Vec3(-4, 0, 0), car);
    box(chassis, Vec3(0.5f, 0.5f, 0.5f));
    auto* chassisLog = chassis->addComponent<ContactLog>();
    step(1);
    car->getComponent<Rigidbody>()->setVelocity(Vec3(8, 0, 0));
    stepSeconds(1);
    EXPECT_EQ(chassisLog->count("TriggerEnter"), 1);
    EXPECT_EQ(carLog->count("TriggerEnter"), 1);
    EXPECT_EQ(carLog->count("TriggerExit"), 1);
    EXPECT_EQ(chassis->getComponent<BoxCollider>()->attachedRigidbody(), car->getComponent<Rigidbody>());
    // The child moved with its body.
    EXPECT_NEAR(chassis->transform().position().x, car->transform().position().x, 1e-4f);
}

TEST_F(ContactEvents, TogglingTriggerWhileInsideEndsOneKindAndBeginsTheOther) {
    GameObject* zone = object("Zone", Vec3(0, 0, 0));
    auto* zoneBox = box(zone, Vec3(2, 2, 2), true);
    auto* zoneLog = zone->addComponent<ContactLog>();
    GameObject* visitor = object("Visitor", Vec3(0, 0, 0));
    sphere(visitor, 0.25f);
    body(visitor, 1, false);
    physicsSteps(2);
    zoneBox->setTrigger(false);
    physicsSteps(2);
    EXPECT_EQ(zoneLog->count("TriggerEnter"), 1);
    EXPECT_EQ(zoneLog->count("TriggerExit"), 1);
    EXPECT_EQ(zoneLog->count("CollisionEnter"), 1);
}

TEST_F(ContactEvents, IgnoredLayersPassThroughWithoutSteps) {
    Physics::ignoreLayerCollision(8, 9);
    ground()->setLayer(8);
    GameObject* ghost = object("Ghost", Vec3(0, 1, 0));
    ghost->setLayer(9);
    sphere(ghost, 0.5f);
    body(ghost);
    auto* log = ghost->addComponent<ContactLog>();
    stepSeconds(1);
    EXPECT_TRUE(log->events.empty());
    EXPECT_LT(ghost->transform().position().y, -1.0f) << "fell through the floor it ignores";
    EXPECT_TRUE(Physics::getIgnoreLayerCollision(9, 8));
    // Engine::resetAll puts the matrix back.
    freshWorld();
    EXPECT_FALSE(Physics::getIgnoreLayerCollision(8, 9));
}

TEST_F(ContactEvents, AHandlerDestroyingTheOtherSideIsSafe) {
    struct Eater : ContactLog {
        void onTriggerEnter(Collider& c) override {
            ContactLog::onTriggerEnter(c);
            World::destroyImmediate(&c.gameObject());
        }
    };
    GameObject* zone = object("Zone", Vec3(0, 0, 0));
    box(zone, Vec3(2, 2, 2), true);
    auto* eater = static_cast<Eater*>(zone->addComponent(std::make_unique<Eater>()));
    for (int i = 0; i < 3; ++i) {
        GameObject* coin = object("Coin", Vec3(0.1f * i, 0, 0));
        sphere(coin, 0.2f);
        body(coin, 1, false);
    }
    physicsSteps(3);
    EXPECT_EQ(eater->count("TriggerEnter"), 3);
    EXPECT_EQ(eater->count("TriggerExit"), 3);
    EXPECT_EQ(World::find("Coin"), nullptr);
}

} // namespace

namespace {

// A kinematic visitor sweeps along a row of trigger zones and back: zones it left end their
// pairs while later zones' pairs go on, and the first zone is entered a second time on the
// way back. Each crossing is one enter and one exit, in order, for every zone.
TEST_F(ContactEvents, PairsEndingAmongLivePairsKeepTheirOwnSteps) {
    constexpr int kZones = 8;
    std::vector<ContactLog*> logs;
    for (int i = 0; i < kZones; ++i) {
        GameObject* zone = object("Zone" + std::to_string(i), Vec3(static_cast<float>(i) * 1.5f, 0, 0));
        box(zone, Vec3(1, 1, 1), true);
        logs.push_back(zone->addComponent<ContactLog>());
    }
    // Two zones wide: it always touches one or two, and pairs end behind pairs still live.
    GameObject* visitor = object("Visitor", Vec3(-2, 0, 0));
    box(visitor, Vec3(2, 0.5f, 0.5f));
    body(visitor, 1, false)->isKinematic = true;
    auto* visitorLog = visitor->addComponent<ContactLog>();
    step(1);
    const auto sweep = [&](float to) {
        const float from = visitor->transform().position().x;
        for (int i = 1; i <= 80; ++i) {
            visitor->transform().setPosition(Vec3(from + (to - from) * static_cast<float>(i) / 80, 0, 0));
            step(1);
        }
    };
    sweep(kZones * 1.5f + 1); // out past the last zone
    sweep(-3);                // and all the way back
    for (int i = 0; i < kZones; ++i) {
        SCOPED_TRACE("zone " + std::to_string(i));
        const ContactLog& log = *logs[static_cast<std::size_t>(i)];
        EXPECT_EQ(log.count("TriggerEnter"), 2);
        EXPECT_EQ(log.count("TriggerExit"), 2);
        // Enter, stays, exit; enter, stays, exit: nothing out of turn.
        int inside = 0;
        for (const std::string& e : log.events) {
            if (e == "TriggerEnter Visitor") EXPECT_EQ(inside++, 0);
            else if (e == "TriggerExit Visitor") EXPECT_EQ(inside--, 1);
            else EXPECT_EQ(e == "TriggerStay Visitor" && inside == 1, true) << e;
        }
        EXPECT_EQ(inside, 0);
    }
    EXPECT_EQ(visitorLog->count("TriggerEnter"), 2 * kZones);
    EXPECT_EQ(visitorLog->count("TriggerExit"), 2 * kZones);
}

} // namespace
