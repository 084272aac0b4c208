// The capsule character base on real physics: standing, walking up a kerb, stopping at a wall,
// landing without sinking, and walking by the animator's root motion.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "packages/character/CharacterMover.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// Ground top at y = 0; a kerb 15 cm high and a wall 60 cm high across the way ahead (+z); a
// triangle-mesh ground (top at y = 0 too) at x = 60 .. 100; a beam 1.2 m above the ground
// across the way at x = 20.
const char* kStreet = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [100, 1, 100]}]},
  {"name": "Kerb", "position": [0, 0.075, 4.5], "components": [{"type": "BoxCollider", "size": [20, 0.15, 5]}]},
  {"name": "Wall", "position": [-30, 0.3, 3], "components": [{"type": "BoxCollider", "size": [10, 0.6, 1]}]},
  {"name": "Beam", "position": [20, 1.5, 4], "components": [{"type": "BoxCollider", "size": [6, 0.6, 1]}]},
  {"name": "MeshGround", "position": [80, 0, 0], "components": [{"type": "MeshCollider", "mesh": "plane", "size": [40, 1, 40]}]},
  {"name": "Hero", "position": [%g, %g, %g], "components": [
     {"type": "Rigidbody", "mass": 70},
     {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.3, "height": 1.8},
     {"type": "CharacterMover", "useRootMotion": false}]}
]})";

// Runs one character through a small street scene, placed anew by spawn for each case. Tests let
// it settle, give it a motion (a fall, a move request, root motion or a jump), step the physics
// and then compare the feet height, the position along z and the grounded state with values worked
// out from the scene's boxes. Where sinking matters, the lowest feet height over all steps is
// kept, since a dip that recovers would not show at the end.
class Character : public WorldTest {
protected:
    // Fills the three placeholders of Hero's position in the order x, y, z and looks the mover up
    // again, so pointers kept from an earlier spawn should not be used. It returns void because
    // ASSERT_NE needs that.
    void spawn(float x, float height, float z = 0) {
        // The filled-in text and its final zero must fit, as snprintf cuts off the rest; enlarge
        // this when kStreet grows.
        char scene[1024];
        std::snprintf(scene, sizeof scene, kStreet, static_cast<double>(x), static_cast<double>(height),
                      static_cast<double>(z));
        loadSceneText(scene);
        mover = at("/Hero")->getComponent<CharacterMover>();
        ASSERT_NE(mover, nullptr);
    }
    float feetY() const { return mover->feet().y; }
    CharacterMover* mover = nullptr;
};

TEST_F(Character, StandsStillOnTheGround) {
    spawn(0, 0);
    stepSeconds(2.0);
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_NEAR(feetY(), 0.0f, 0.02f);
    EXPECT_LT(glm::length(mover->body()->velocity()), 0.02f);
    // up().y is the cosine of the tilt, so 1e-4 allows about 0.8 degrees.
    EXPECT_NEAR(mover->transform().up().y, 1.0f, 1e-4f) << "rotation is frozen";
}

TEST_F(Character, WalksUpAKerbButNotAWall) {
    struct Case {
        const char* what;
        float x;
        float speed;
        float endFeet;
        bool passes;
    } cases[] = {{"kerb of 15 cm at a walk", 0, 1.6f, 0.15f, true},
                 {"kerb of 15 cm at a run", 0, 5.5f, 0.15f, true},
                 {"wall of 60 cm at a walk", -30, 1.6f, 0.0f, false},
                 {"wall of 60 cm at a run", -30, 5.5f, 0.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        spawn(c.x, 0);
        stepSeconds(0.5);
        // Asked for once; the walk through the loop below relies on the request staying in force.
        mover->move(Vec3(0, 0, c.speed));
        float lowest = 100;
        // The kerb reaches from z = 2 to z = 7, so stopping at 6 leaves a runner still on top,
        // where the feet are expected at 0.15.
        for (int i = 0; i < 60 * 3 && mover->transform().position().z < 6.0f; ++i) {
            step(1);
            lowest = std::min(lowest, feetY());
        }
        EXPECT_NEAR(feetY(), c.endFeet, 0.03f);
        EXPECT_GT(lowest, -0.03f) << "never sinks while walking";
        // 3.0 is 1 m past the kerb's front edge. The wall's face is at z = 2.5, so a capsule of
        // radius 0.3 stops near 2.2, below the limit of 2.6.
        if (c.passes) EXPECT_GT(mover->transform().position().z, 3.0f);
        else EXPECT_LT(mover->transform().position().z, 2.6f);
        EXPECT_TRUE(mover->isGrounded());
        EXPECT_NEAR(mover->transform().up().y, 1.0f, 1e-4f) << "stays upright";
    }
}

TEST_F(Character, LandsWithoutSinking) {
    struct Case {
        const char* what;
        float x, z;
        float height;
        float groundY;
    } cases[] = {{"a step down of 1 m", 0, 0, 1, 0},
                 {"a fall of 6 m", 0, 0, 6, 0},
                 {"a fall of 25 m", 0, 0, 25, 0},
                 {"a fall of 12 m onto the kerb", 0, 4.5f, 12, 0.15f},
                 {"a fall of 6 m onto a mesh ground", 80, 0, 6, 0},
                 {"a fall of 25 m onto a mesh ground", 80, 0, 25, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The height goes second here, while the case table lists x, z, height.
        spawn(c.x, c.height, c.z);
        float lowest = 100;
        bool wasAirborne = false;
        // At 9.81 m/s² and 60 steps a second, a fall of 25 m takes about 136 steps, which leaves
        // some 100 of the 240 for coming to rest.
        for (int i = 0; i < 60 * 4; ++i) {
            step(1);
            lowest = std::min(lowest, feetY());
            // Stays true once set, so a mover that always reports the ground fails the check
            // below.
            wasAirborne = wasAirborne || !mover->isGrounded();
        }
        EXPECT_TRUE(wasAirborne);
        EXPECT_TRUE(mover->isGrounded());
        EXPECT_GT(lowest, c.groundY - 0.05f) << "never sinks into the ground";
        EXPECT_NEAR(feetY(), c.groundY, 0.02f);
        EXPECT_LT(glm::length(mover->body()->velocity()), 0.05f) << "and comes to rest";
    }
}

TEST_F(Character, CrouchedCapsuleFitsUnderALowBeam) {
    struct Case {
        const char* what;
        bool crouched;
        bool passes;
    } cases[] = {{"standing", false, false}, {"crouched", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        spawn(20, 0);
        stepSeconds(0.5);
        if (c.crouched) {
            // Half the standing shape, as a crouching character takes it.
            mover->capsule()->setHeight(0.9f);
            // Half the new height, which keeps the capsule's bottom at the feet: 0.45 - 0.9 / 2 =
            // 0. With the old centre of 0.9 it would hang 0.45 m higher.
            mover->capsule()->setCenter(Vec3(0, 0.45f, 0));
        }
        mover->move(Vec3(0, 0, 1.6f));
        stepSeconds(5.0);
        // The beam spans z = 3.5 to 4.5. Five seconds at 1.6 m/s would cover 8 m, enough to pass
        // 6.0, while a standing capsule is held near 3.2.
        if (c.passes) EXPECT_GT(mover->transform().position().z, 6.0f);
        else EXPECT_LT(mover->transform().position().z, 3.6f);
        EXPECT_NEAR(feetY(), 0.0f, 0.03f);
        EXPECT_TRUE(mover->isGrounded());
    }
}

TEST_F(Character, WalksByRootMotionWhenAsked) {
    spawn(10, 0);
    auto* animator = at("/Hero")->addComponent<Animator>();
    animator->setController(AnimatorController::locomotion());
    mover->animator = animator;
    // The scene text sets this to false, so the other tests move by move() alone.
    mover->useRootMotion = true;
    stepSeconds(0.5);
    animator->setFloat("Forward", 0.5f);
    const float z0 = mover->transform().position().z;
    stepSeconds(1.0);
    // Over one second the metres walked equal the speed in m/s, so the two compare directly; 0.25
    // leaves room for getting up to speed.
    EXPECT_NEAR(mover->transform().position().z - z0, animator->controller.walkSpeed, 0.25f);
    EXPECT_NEAR(feetY(), 0.0f, 0.03f);

    // A jump leaves the ground and root motion stops moving it forwards in the air.
    ASSERT_TRUE(mover->jump(4));
    step(3);
    EXPECT_FALSE(mover->isGrounded());
    stepSeconds(2.0);
    EXPECT_TRUE(mover->isGrounded());
}

} // namespace
