// The capsule character base on real physics: standing, walking up a kerb, stopping at a wall,
// landing without sinking, and walking by the animator's root motion.
#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "packages/character/CharacterMover.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// Ground top at y = 0; a kerb 15 cm high and a wall 60 cm high across the way ahead (+z).
const char* kStreet = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [100, 1, 100]}]},
  {"name": "Kerb", "position": [0, 0.075, 4.5], "components": [{"type": "BoxCollider", "size": [20, 0.15, 5]}]},
  {"name": "Wall", "position": [-30, 0.3, 3], "components": [{"type": "BoxCollider", "size": [10, 0.6, 1]}]},
  {"name": "Hero", "position": [%g, %g, 0], "components": [
     {"type": "Rigidbody", "mass": 70},
     {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.3, "height": 1.8},
     {"type": "CharacterMover", "useRootMotion": false}]}
]})";

class Character : public WorldTest {
protected:
    void spawn(float x, float height) {
        char scene[1024];
        std::snprintf(scene, sizeof scene, kStreet, x, height);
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
    EXPECT_NEAR(mover->transform().up().y, 1.0f, 1e-4f) << "rotation is frozen";
}

TEST_F(Character, WalksUpAKerbButNotAWall) {
    struct Case {
        const char* what;
        float x;
        float endFeet;
        bool passes;
    } cases[] = {{"kerb of 15 cm", 0, 0.15f, true}, {"wall of 60 cm", -30, 0.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        spawn(c.x, 0);
        stepSeconds(0.5);
        mover->move(Vec3(0, 0, 1.6f));
        stepSeconds(3.0);
        EXPECT_NEAR(feetY(), c.endFeet, 0.03f);
        if (c.passes) EXPECT_GT(mover->transform().position().z, 3.0f);
        else EXPECT_LT(mover->transform().position().z, 2.6f);
        EXPECT_TRUE(mover->isGrounded());
    }
}

TEST_F(Character, LandsWithoutSinking) {
    spawn(0, 6);
    float lowest = 100;
    bool wasAirborne = false;
    for (int i = 0; i < 60 * 3; ++i) {
        step(1);
        lowest = std::min(lowest, feetY());
        wasAirborne = wasAirborne || !mover->isGrounded();
    }
    EXPECT_TRUE(wasAirborne);
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_GT(lowest, -0.05f) << "never sinks into the ground";
    EXPECT_NEAR(feetY(), 0.0f, 0.02f);
}

TEST_F(Character, WalksByRootMotionWhenAsked) {
    spawn(10, 0);
    auto* animator = at("/Hero")->addComponent<Animator>();
    animator->setController(AnimatorController::locomotion());
    mover->animator = animator;
    mover->useRootMotion = true;
    stepSeconds(0.5);
    animator->setFloat("Forward", 0.5f);
    const float z0 = mover->transform().position().z;
    stepSeconds(1.0);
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
