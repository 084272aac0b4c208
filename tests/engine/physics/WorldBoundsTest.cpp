// World bounds: numbers the world cannot hold are refused by the transform before they reach
// the physics, and a body that falls below the world or leaves its bounds is brought back.
#include "engine/WorldBounds.h"

#include "PhysicsFixture.h"
#include "engine/FrameLoop.h"
#include "engine/Log.h"

#include <gtest/gtest.h>
#include <limits>

using namespace citydrive;
using namespace citydrive::test;

namespace {

using WorldBoundsTest = PhysicsTest;

// Each case hands one bad vector to both setters and expects the old position and scale to stay,
// with one log line for each refusal. One bad component is enough to lose the whole vector: {0, 0,
// 2e6} is finite and wrong in z only.
TEST_F(WorldBoundsTest, TransformsRefuseCoordinatesTheWorldCannotHold) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        Vec3 value;
    };
    const Case cases[] = {
        {"not a number", {nan, 0, 0}},
        {"infinite", {0, -inf, 0}},
        {"beyond float range in a file (1e39)", {inf, 1, 1}},
        {"teleport to 1e19", {1e19f, 1, 1e19f}},
        {"far beyond the world", {0, 0, 2e6f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world and an empty log for each case, so that the counts of exactly 1 below belong
        // to this case alone.
        freshWorld();
        Log::clear();
        GameObject* g = object("Car", {1, 2, 3});
        body(g);
        box(g, {1, 1, 1});
        FrameLoop::runFrame(kFrame);
        // Read after a frame and not taken from {1, 2, 3}, because the physics may already have
        // moved the body.
        const Vec3 before = g->transform().position();
        g->transform().setPosition(c.value);
        EXPECT_EQ(g->transform().position(), before);
        g->transform().setLocalScale(c.value);
        EXPECT_EQ(g->transform().localScale(), Vec3(1));
        EXPECT_EQ(Log::count("/Car: position refused"), 1u);
        EXPECT_EQ(Log::count("/Car: scale refused"), 1u);
        FrameLoop::runFrame(kFrame); // the physics steps on with what it had
        EXPECT_TRUE(WorldBounds::inside(g->transform().position()));
    }
    // Made in the last case's world with its log uncleared; the counts stay apart because they
    // match on the object's path. A quaternion of zero length is refused like one with NaN, as it
    // cannot be normalised to a rotation.
    GameObject* g = object("Turn", {0, 0, 0});
    g->transform().setLocalRotation(Quat(nan, 0, 0, 0));
    g->transform().setLocalRotation(Quat(0, 0, 0, 0));
    EXPECT_EQ(Log::count("/Turn: rotation refused"), 2u);
    EXPECT_EQ(g->transform().localRotation(), Quat(1, 0, 0, 0));
}

TEST_F(WorldBoundsTest, ABodyThatFallsBelowTheWorldIsBroughtBackAtRest) {
    GameObject* g = object("Crate", {5, 10, -5});
    body(g);
    box(g, {1, 1, 1});
    GameObject* recoveredObject = nullptr;
    Vec3 leftAt{0};
    // The handler captures locals by reference, so it must not outlive this test. The one it
    // replaces is kept in game and put back before the checks.
    WorldBounds::Recovery game = WorldBounds::setRecovery([&](GameObject& o, const Vec3& at) {
        recoveredObject = &o;
        leftAt = at;
    });
    // Nothing below it: it falls for ever unless brought back. 200 m take about 6.5 s.
    stepSeconds(8);
    WorldBounds::setRecovery(std::move(game));
    EXPECT_EQ(recoveredObject, g);
    EXPECT_GE(leftAt.y, WorldBounds::kFloor) << "where it left: its last place inside";
    // After 200 m of fall the body does about 63 m/s, or some 1.25 m in a fixed step of 0.02 s, so
    // its last place inside lies well within 10 m of the floor.
    EXPECT_LT(leftAt.y, WorldBounds::kFloor + 10);
    EXPECT_EQ(Log::count("/Crate left the world"), 1u) << "said once per time it leaves";
    const Vec3 p = g->transform().position();
    EXPECT_TRUE(WorldBounds::inside(p));
    // About 1.5 s of the 8 remain after the return, a fall of some 11 m from rest, to near y = -1.
    // Had it kept its 63 m/s it would be near -95.
    EXPECT_GT(p.y, -20) << "back where it first was (10 m up), falling again from there";
    EXPECT_NEAR(p.x, 5, 1e-3);
    EXPECT_NEAR(p.z, -5, 1e-3);
}

TEST_F(WorldBoundsTest, ABodyFlungOutOfTheBoundsSidewaysIsBroughtBack) {
    GameObject* g = object("Ball", {0, 50, 0});
    Rigidbody* rb = body(g, 1, false);
    sphere(g, 0.5f);
    FrameLoop::runFrame(kFrame);
    rb->setVelocity({1.0e6f, 0, 0}); // 20 km in one fixed step
    stepSeconds(0.1);
    const Vec3 p = g->transform().position();
    EXPECT_TRUE(WorldBounds::inside(p));
    EXPECT_NEAR(p.x, 0, 1e-3) << "back where it first was";
    // Holds only for a body that does not fall: gravity would take it about 5 cm down in 0.1 s.
    EXPECT_NEAR(p.y, 50, 1e-3);
    // A speed kept through the return would throw it out again in the next fixed step, and the log
    // count below would pass 1.
    EXPECT_NEAR(g->getComponent<Rigidbody>()->velocity().x, 0, 1e-3) << "at rest";
    EXPECT_EQ(Log::count("/Ball left the world"), 1u);
}

} // namespace
