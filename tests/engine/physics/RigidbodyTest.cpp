// Rigid bodies: forces in each mode, drag, gravity, kinematic bodies, frozen axes, teleports,
// continuous collision at car speeds, and determinism.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "PhysicsFixture.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// Drives bodies through forces, velocities and transform writes, then reads back their motion
// after stepping. Tests call Physics::world().step(0.02f) where the outcome depends on an exact
// number of physics steps, and the fixture's step and stepSeconds where elapsed time is enough.
// Table tests start each case in a fresh world, so Rigidbody pointers from the case before must
// not be used again.
class RigidbodyTest : public PhysicsTest {
protected:
    // A 2 kg box floating free (no gravity), settled into the world.
    Rigidbody* floating(float mass = 2) {
        GameObject* g = object("Box", Vec3(0, 10, 0));
        box(g, Vec3(1, 1, 1));
        Rigidbody* rb = body(g, mass, false);
        // Without this, drag would eat into the spin that the torque test compares with an exact
        // value.
        rb->angularDrag = 0;
        step(1);
        return rb;
    }
};

TEST_F(RigidbodyTest, ForceModesTable) {
    // Applied once before one physics step of 0.02 s. Force and Acceleration act over that
    // step only; Impulse and VelocityChange at once. Mass matters for Force and Impulse.
    struct Case {
        ForceMode mode;
        float mass;
        // A push of 10 for 0.02 s gives 0.1 m/s at 2 kg and 0.05 at 4 kg, while an impulse of 10
        // gives 5 and 2.5. The acceleration and velocity modes give 0.2 and 10 whatever the mass.
        float expectedSpeed;
    } cases[] = {
        {ForceMode::Force, 2, 10 * 0.02f / 2},
        {ForceMode::Force, 4, 10 * 0.02f / 4},
        {ForceMode::Acceleration, 2, 10 * 0.02f},
        {ForceMode::Acceleration, 4, 10 * 0.02f},
        {ForceMode::Impulse, 2, 10.0f / 2},
        {ForceMode::Impulse, 4, 10.0f / 4},
        {ForceMode::VelocityChange, 2, 10.0f},
        {ForceMode::VelocityChange, 4, 10.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << static_cast<int>(c.mode) << " mass " << c.mass);
        freshWorld();
        Rigidbody* rb = floating(c.mass);
        rb->addForce(Vec3(10, 0, 0), c.mode);
        Physics::world().step(0.02f);
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-3f);
        // Nothing carries over into the next step.
        Physics::world().step(0.02f);
        // A force left in the accumulator would show here as twice the speed, 0.2 instead of 0.1
        // m/s for the first row.
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-3f);
    }
}

TEST_F(RigidbodyTest, TorqueAndForceAtAPointSpinTheBody) {
    Rigidbody* rb = floating();
    // This mode leaves inertia out, so the 3 goes straight into the angular velocity in rad/s.
    rb->addTorque(Vec3(0, 3, 0), ForceMode::VelocityChange);
    Physics::world().step(0.02f);
    EXPECT_NEAR(rb->angularVelocity().y, 3.0f, 1e-3f);

    freshWorld();
    // The earlier body belonged to the world just replaced, so the pointer is taken anew.
    rb = floating();
    // Pushing +Z at the box's +X side turns it about -Y and moves it forwards.
    rb->addForceAtPosition(Vec3(0, 0, 1), rb->worldCenterOfMass() + Vec3(0.5f, 0, 0), ForceMode::Impulse);
    // Read without a step, as an impulse acts at once: 1 N s on 2 kg is 0.5 m/s.
    EXPECT_NEAR(rb->velocity().z, 0.5f, 1e-4f);
    EXPECT_LT(rb->angularVelocity().y, -0.1f);
    // Spin adds nothing at the centre of mass, so the speed there is the linear speed alone.
    EXPECT_NEAR(glm::length(rb->getPointVelocity(rb->worldCenterOfMass())), 0.5f, 1e-4f);
}

TEST_F(RigidbodyTest, GravityDragAndUseGravity) {
    GameObject* a = object("Falling", Vec3(0, 100, 0));
    box(a, Vec3(1, 1, 1));
    Rigidbody* falling = body(a);
    GameObject* b = object("Floating", Vec3(5, 100, 0));
    box(b, Vec3(1, 1, 1));
    body(b, 1, false);
    GameObject* c = object("Dragged", Vec3(10, 100, 0));
    box(c, Vec3(1, 1, 1));
    Rigidbody* dragged = body(c, 1, false);
    dragged->drag = 1;
    step(1);
    dragged->setVelocity(Vec3(10, 0, 0));
    for (int i = 0; i < 50; ++i) Physics::world().step(0.02f); // one second
    EXPECT_NEAR(falling->velocity().y, -9.81f, 0.01f);
    // The tolerance leaves room for stepwise integration: updating speed before position over 50
    // steps falls 5.00 m, against 4.905 m by the formula.
    EXPECT_NEAR(a->transform().position().y, 100 - 0.5f * 9.81f, 0.15f);
    EXPECT_EQ(b->transform().position().y, 100.0f);
    EXPECT_NEAR(dragged->velocity().x, 10 * std::exp(-1.0f), 0.05f) << "v *= exp(-drag t)";

    // With gravity gone the body keeps the speed it has reached; it does not stop.
    Physics::setGravity(Vec3(0, 0, 0));
    const Vec3 v = falling->velocity();
    Physics::world().step(0.02f);
    EXPECT_NEAR(falling->velocity().y, v.y, 1e-4f);
}

TEST_F(RigidbodyTest, KinematicBodiesIgnoreForcesAndPushDynamicOnes) {
    ground();
    GameObject* pusher = object("Pusher", Vec3(-3, 1, 0));
    box(pusher, Vec3(1, 2, 2));
    Rigidbody* k = body(pusher);
    k->setKinematic(true);
    GameObject* crate = object("Crate", Vec3(0, 0.5f, 0));
    box(crate, Vec3(1, 1, 1));
    body(crate, 1);
    stepSeconds(0.5);
    k->addForce(Vec3(1000, 0, 0), ForceMode::Impulse);
    k->setVelocity(Vec3(5, 0, 0));
    // A kinematic body takes neither the impulse nor the velocity set on it, so it still reads
    // zero.
    EXPECT_EQ(k->velocity(), Vec3(0, 0, 0));
    EXPECT_EQ(pusher->transform().position(), Vec3(-3, 1, 0)) << "no gravity, no forces";
    // Driven by its transform, 4 m over 2 s: the crate ends up ahead of it.
    for (int i = 0; i < 120; ++i) {
        // Small moves with a step after each let the solver see the pusher arrive; one 4 m jump
        // would carry it past the crate.
        pusher->transform().translate(Vec3(4.0f / 120, 0, 0));
        step(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, 1.0f, 1e-4f);
    // The pusher's front face ends at 1.5, so a 1 m crate in contact has its centre near 2. The
    // bound of 1.4 leaves some slack yet rules out a crate left at 0.
    EXPECT_GT(crate->transform().position().x, 1.4f);
}

TEST_F(RigidbodyTest, FrozenAxesStayPut) {
    GameObject* g = object("Box", Vec3(0, 10, 0));
    box(g, Vec3(1, 1, 1));
    Rigidbody* rb = body(g, 1, false);
    // Left free are turning about Y and moving along X and Z, which the checks below expect to see
    // happen.
    rb->setConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ |
                       RigidbodyConstraints::FreezePositionY);
    // The lever arm (0.5, 0, 0) crossed with (3, 3, 3) gives (0, -1.5, 1.5), so the freeze has a
    // real Z torque to suppress while the Y part goes through.
    rb->addForceAtPosition(Vec3(3, 3, 3), Vec3(0.5f, 10, 0), ForceMode::Impulse);
    stepSeconds(0.5);
    EXPECT_EQ(rb->angularVelocity().x, 0.0f);
    EXPECT_EQ(rb->angularVelocity().z, 0.0f);
    EXPECT_NE(rb->angularVelocity().y, 0.0f);
    EXPECT_EQ(g->transform().position().y, 10.0f);
    // At 3 m/s for half a second the box covers about 1.5 m.
    EXPECT_GT(g->transform().position().x, 0.5f);
}

TEST_F(RigidbodyTest, TeleportsKeepPhysicsAndTransformTogether) {
    ground();
    GameObject* g = object("Car", Vec3(0, 0.5f, 0));
    box(g, Vec3(1, 1, 1));
    Rigidbody* rb = body(g, 1);
    stepSeconds(0.5);
    // setPosition: both at once, velocity kept.
    rb->setVelocity(Vec3(0, 0, 3));
    rb->setPosition(Vec3(50, 10, 0));
    // Checked before any step, so setPosition itself has to update both the transform and the
    // body.
    EXPECT_EQ(g->transform().position(), Vec3(50, 10, 0));
    EXPECT_EQ(rb->position(), Vec3(50, 10, 0));
    EXPECT_EQ(rb->velocity(), Vec3(0, 0, 3));
    // Writing the transform: pushed in at the next step.
    g->transform().setPosition(Vec3(-20, 3, 0));
    Physics::world().step(0.02f);
    EXPECT_NEAR(rb->position().x, -20.0f, 1e-4f);
    // The 3 m/s along Z must survive the transform write as well: one step carries the body 0.06 m
    // from z = 0.
    EXPECT_NEAR(g->transform().position().z, 3 * 0.02f, 1e-3f);
    stepSeconds(2);
    EXPECT_NEAR(g->transform().position().y, 0.5f, 0.03f) << "landed where it was put";
    EXPECT_NEAR(g->transform().position().x, -20.0f, 0.05f);
}

TEST_F(RigidbodyTest, BodyCollectsChildCollidersIntoOneShape) {
    ground();
    // A dumbbell: two spheres on children 2 m apart, the body on the parent.
    GameObject* root = object("Dumbbell", Vec3(0, 5, 0));
    // The body is added before its child spheres exist, so colliders that arrive later must still
    // join it.
    Rigidbody* rb = body(root, 2);
    sphere(object("Left", Vec3(-1, 5, 0), root), 0.5f);
    sphere(object("Right", Vec3(1, 5, 0), root), 0.5f);
    stepSeconds(2);
    EXPECT_NEAR(root->transform().position().y, 0.5f, 0.03f) << "rests on both spheres";
    EXPECT_NEAR(at("/Dumbbell/Left")->transform().position().y, 0.5f, 0.03f);
    EXPECT_EQ(at("/Dumbbell/Right")->getComponent<SphereCollider>()->attachedRigidbody(), rb);
    EXPECT_EQ(Physics::world().stats().bodies, 1u);
    // The one static collider is the ground; the spheres belong to the body and must not be
    // counted as scenery.
    EXPECT_EQ(Physics::world().stats().staticColliders, 1u);
}

TEST_F(RigidbodyTest, NoTunnellingAt250KmhIntoAWallOrAThinRoad) {
    const float speed = 250 / 3.6f; // 69.4 m/s: 1.4 m per step
    struct Case {
        const char* name;
        Vec3 velocity;
        bool wall;
    } cases[] = {
        {"head-on into a 20 cm wall", Vec3(speed, 0, 0), true},
        {"diving onto a road with no thickness", Vec3(speed, -speed * 0.5f, 0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        if (c.wall) {
            // The wall is far thinner than the 1.4 m covered in a step, so testing end positions
            // alone could miss it.
            box(object("Wall", Vec3(20, 0, 0)), Vec3(0.2f, 10, 10));
        } else {
            GameObject* road = object("Road", Vec3(0, 0, 0));
            auto* mc = road->addComponent<MeshCollider>();
            auto mesh = std::make_shared<CollisionMesh>();
            mesh->vertices = {{-100, 0, -10}, {100, 0, -10}, {100, 0, 10}, {-100, 0, 10}};
            mesh->indices = {0, 2, 1, 0, 3, 2};
            mc->setMesh(mesh);
        }
        // A car-sized box.
        GameObject* car = object("Car", Vec3(0, c.wall ? 0 : 8, 0));
        box(car, Vec3(4, 1.4f, 1.8f));
        // Gravity is off for the wall so that the flight stays level, and on for the dive.
        Rigidbody* rb = body(car, 1200, !c.wall);
        step(1);
        rb->setVelocity(c.velocity);
        stepSeconds(1.5);
        // Unstopped, the car would be about 104 m along after 1.5 s.
        if (c.wall) EXPECT_LT(car->transform().position().x, 20.0f);
        else EXPECT_GT(car->transform().position().y, 0.0f);
    }
}

TEST_F(RigidbodyTest, SameInputsGiveTheSamePosesAfter1000Steps) {
    auto run = [this] {
        freshWorld();
        ground();
        std::vector<GameObject*> boxes;
        for (int i = 0; i < 12; ++i) {
            // Starts are 1.1 m apart in height with small sideways offsets, so the boxes and
            // spheres tumble against each other instead of stacking neatly. That gives many
            // contacts whose order could upset a repeat run.
            GameObject* g = object("B" + std::to_string(i), Vec3(0.3f * (i % 3), 1 + 1.1f * i, 0.2f * (i % 2)));
            g->transform().setEulerAngles(Vec3(10.0f * i, 7.0f * i, 0));
            if (i % 2) box(g, Vec3(1, 0.6f, 0.8f));
            else sphere(g, 0.4f);
            body(g, 1 + i)->addTorque(Vec3(0.5f * i, 0, 0), ForceMode::VelocityChange);
            boxes.push_back(g);
        }
        for (int i = 0; i < 1000; ++i) Physics::world().step(0.02f);
        std::vector<float> poses;
        for (GameObject* g : boxes) {
            const Vec3 p = g->transform().position();
            const Quat q = g->transform().rotation();
            // Seven floats per body with y second, so the last body's height is at 1 + 7 * 11 =
            // 78. It starts at 1 + 1.1 * 11 = 13.1, which is why ending below 10 shows that the
            // pile fell.
            poses.insert(poses.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
        return poses;
    };
    const auto first = run();
    const auto second = run();
    // Compared exactly, without a tolerance, since a tiny difference would grow over later
    // contacts.
    EXPECT_EQ(first, second);
    // And the pile did something (it is not a frozen world).
    EXPECT_LT(first[1 + 7 * 11], 10.0f);
}

TEST_F(RigidbodyTest, SleepsAtRestAndWakesWhenPushed) {
    ground();
    GameObject* g = object("Crate", Vec3(0, 0.5f, 0));
    box(g, Vec3(1, 1, 1));
    Rigidbody* rb = body(g);
    stepSeconds(3);
    EXPECT_TRUE(rb->isSleeping());
    rb->addForce(Vec3(0, 5, 0), ForceMode::VelocityChange);
    // The push itself must wake the body, before any step has run.
    EXPECT_FALSE(rb->isSleeping());
    Physics::world().step(0.02f);
    // One step at nearly 5 m/s lifts the crate about 0.1 m, from 0.5 to roughly 0.6.
    EXPECT_GT(g->transform().position().y, 0.55f);
}

// The sleep threshold is kinetic energy per kilogram, turning included: a slow turn of a
// thin limb carries next to none (it sleeps), the same turn of a big crate does not.
TEST_F(RigidbodyTest, ASlowTurnSleepsByItsEnergyPerKilogram) {
    struct Case {
        const char* name;
        Vec3 size;
        float turn; // rad/s, about the long axis's normal
        bool sleeps;
    } cases[] = {
        {"a forearm-sized rod at 0.5 rad/s", Vec3(0.08f, 0.3f, 0.08f), 0.5f, true},
        {"a 2 m crate at 0.5 rad/s", Vec3(2, 2, 2), 0.5f, false},
        {"a forearm-sized rod at 3 rad/s", Vec3(0.08f, 0.3f, 0.08f), 3.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        GameObject* g = object("Part", Vec3(0, 10, 0));
        box(g, c.size);
        Rigidbody* rb = body(g, 2, false);
        rb->angularDrag = 0;
        step(1);
        rb->setAngularVelocity(Vec3(c.turn, 0, 0));
        stepSeconds(3);
        EXPECT_EQ(rb->isSleeping(), c.sleeps);
    }
}

// Sleeping bodies are set aside from Bullet's walks of its moving bodies until they wake. A
// row of two sleeping crates hit by a thrown box (the first woken by the hit, the second
// through the first) moves exactly as Bullet alone moves it, step by step.
TEST_F(RigidbodyTest, SleepingBodiesWokenByAHitMoveAsBulletAloneMovesThem) {
    std::vector<Vec3> paths[2];
    for (const bool bulletAlone : {false, true}) {
        freshWorld();
        ground();
        Rigidbody* crates[2];
        for (int i = 0; i < 2; ++i) {
            GameObject* g = object("Crate", Vec3(static_cast<float>(i) * 1.0f, 0.5f, 0));
            box(g, Vec3(1, 1, 1));
            crates[i] = body(g, 5);
        }
        stepSeconds(3);
        ASSERT_TRUE(crates[0]->isSleeping() && crates[1]->isSleeping());
        GameObject* thrown = object("Thrown", Vec3(-3, 0.5f, 0));
        box(thrown, Vec3(1, 0.8f, 0.8f));
        body(thrown, 50)->setVelocity(Vec3(8, 0, 0));
        Physics::world().step(0.02f); // builds the thrown box
        for (int s = 0; s < 60; ++s) {
            if (bulletAlone) Physics::world().simulateOnly(0.02f);
            else Physics::world().step(0.02f);
            for (Rigidbody* c : crates) paths[bulletAlone].push_back(c->position());
        }
        EXPECT_GT(crates[1]->position().x, 1.3f) << "the second crate was shoved along";
    }
    ASSERT_EQ(paths[0].size(), paths[1].size());
    for (std::size_t k = 0; k < paths[0].size(); ++k)
        ASSERT_LT(glm::length(paths[0][k] - paths[1][k]), 1e-5f) << "crate " << k % 2 << " at step " << k / 2;
}

} // namespace
