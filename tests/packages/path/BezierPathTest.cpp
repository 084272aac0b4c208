// The bezier path package: a smooth curve through its anchors, its length, the point and the
// rotation at a distance with the end-of-path rules, and a path component in the world.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/World.h"
#include "packages/path/BezierPath.h"
#include "packages/path/PathCreator.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// Builds BezierPath objects, most of them from this 100 by 100 square in the ground plane, and
// checks length, points and rotations against geometry that can be worked out by hand. Points are
// looked up by distance along the curve, so equal steps of distance can be summed or searched to
// test the path against itself. The last test loads a PathCreator from scene text and asks the
// same questions in world space, where the object's position and rotation count too.
const std::vector<Vec3> kSquare{{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}};

TEST(BezierPathTest, TheCurvePassesThroughEveryAnchorAndMeasuresAsItRuns) {
    const BezierPath open(kSquare, false), closed(kSquare, true);
    // Four anchors have three gaps between them; closing the path adds the one from the last
    // anchor back to the first.
    EXPECT_EQ(open.segmentCount(), 3u);
    EXPECT_EQ(closed.segmentCount(), 4u);
    // Through the corners with rounded sides: longer than the square, shorter than the circle
    // through its corners.
    EXPECT_GT(closed.length(), 400);
    // The corners lie 50 * sqrt(2), about 70.7, from the centre, which makes the circle about
    // 444.3 round against 400 for the square.
    EXPECT_LT(closed.length(), 2 * 3.14159f * 50 * std::sqrt(2.0f));
    EXPECT_GT(open.length(), 280);
    // Summing small steps along the curve gives its length.
    float walked = 0;
    Vec3 last = closed.pointAtDistance(0);
    for (int i = 1; i <= 2000; ++i) {
        // With Stop, the last step, at the full length, is held to the end of the path.
        const Vec3 p = closed.pointAtDistance(closed.length() * static_cast<float>(i) / 2000.0f, EndOfPathInstruction::Stop);
        walked += glm::length(p - last);
        last = p;
    }
    EXPECT_NEAR(walked, closed.length(), closed.length() * 1e-3f);
    for (const Vec3& a : kSquare) {
        float best = 1e9f;
        // The curve is under 445 long, so 4000 samples lie at most about 0.11 apart, and a curve
        // through the anchor has a sample within about 0.06 of it.
        for (int i = 0; i < 4000; ++i) best = std::min(best, glm::length(closed.pointAtDistance(closed.length() * i / 4000.0f) - a));
        EXPECT_LT(best, 0.2f);
    }
}

TEST(BezierPathTest, DistancesBeyondTheEndsFollowTheEndOfPathRule) {
    const BezierPath closed(kSquare, true);
    const float L = closed.length();
    struct Case {
        const char* name;
        float distance;
        EndOfPathInstruction end;
        float same; // the distance within the path it must match
    } cases[] = {{"loop once round", L + 12, EndOfPathInstruction::Loop, 12},
                 {"loop three times", 3 * L + 40, EndOfPathInstruction::Loop, 40},
                 {"loop backwards", -10, EndOfPathInstruction::Loop, L - 10},
                 {"reverse", L + 15, EndOfPathInstruction::Reverse, L - 15},
                 {"stop", L + 15, EndOfPathInstruction::Stop, L},
                 {"stop before the start", -5, EndOfPathInstruction::Stop, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The right-hand distance is already within the path, so a mismatch points at the end
        // rule: 3L + 40 loops to 40, -10 loops to L - 10, and L + 15 reversed runs back to L - 15.
        EXPECT_LT(glm::length(closed.pointAtDistance(c.distance, c.end) - closed.pointAtDistance(c.same, EndOfPathInstruction::Stop)), 1e-2f);
    }
    EXPECT_LT(glm::length(closed.pointAtDistance(L) - closed.pointAtDistance(0)), 1e-3f) << "a closed loop is seamless";
    EXPECT_EQ(BezierPath({Vec3(3, 4, 5)}, false).pointAtDistance(10), Vec3(3, 4, 5)) << "one anchor";
    EXPECT_EQ(BezierPath().pointAtDistance(10), Vec3(0));
    // NaN compares false with everything, so it can slip past plain range checks; the answer must
    // still be a finite point.
    EXPECT_TRUE(std::isfinite(closed.pointAtDistance(std::nanf("")).x));
}

TEST(BezierPathTest, TheRotationFacesAlongThePathUprightAndBanksWhereAsked) {
    const BezierPath flat(kSquare, true);
    for (int i = 0; i < 40; ++i) {
        const float d = flat.length() * static_cast<float>(i) / 40;
        const Quat q = flat.rotationAtDistance(d);
        // The direction is taken from two points half a unit to either side, so the rotation is
        // judged by the positions and not by itself.
        const Vec3 ahead = flat.pointAtDistance(d + 0.5f) - flat.pointAtDistance(d - 0.5f);
        EXPECT_NEAR(glm::dot(q * Vec3(0, 0, 1), glm::normalize(ahead)), 1, 2e-3f) << d;
        EXPECT_NEAR((q * Vec3(0, 1, 0)).y, 1, 1e-4f) << d;
    }
    // All four anchors have the same bank, so 20 degrees is expected wherever the path is sampled.
    const BezierPath banked(kSquare, true, {20, 20, 20, 20});
    const Quat q = banked.rotationAtDistance(1);
    // A right axis dipped by 20 degrees has y = -sin(20), about -0.342; asin of its negative gives
    // radians and 57.29578 turns them into degrees.
    EXPECT_NEAR(std::asin(-(q * Vec3(1, 0, 0)).y) * 57.29578f, 20, 0.1f) << "the right wing dips 20 degrees";
    // A climbing path tilts its nose up, still upright about its direction.
    const BezierPath climb({{0, 0, 0}, {0, 50, 100}}, false);
    const Quat c = climb.rotationAtDistance(climb.length() / 2);
    // The climb is 50 up for 100 along, so a straight line would give y = 50 / 111.8, about 0.45.
    EXPECT_GT((c * Vec3(0, 0, 1)).y, 0.3f);
    EXPECT_NEAR((c * Vec3(1, 0, 0)).y, 0, 1e-4f);
}

class PathComponent : public WorldTest {};

TEST_F(PathComponent, APathComponentAnswersInTheWorldWhereItsObjectIs) {
    loadSceneText(R"({"scene": "S", "objects": [{"name": "Route", "position": [5, 10, 0], "rotation": [0, 90, 0],
        "components": [{"type": "PathCreator", "closed": false, "anchors": [[0, 0, 0], [0, 0, 50]]}]}]})");
    step(1);
    const PathCreator& p = *at("/Route")->getComponent<PathCreator>();
    EXPECT_NEAR(p.length(), 50, 1e-3f);
    // The local end (0, 0, 50) turned 90 degrees about y becomes (50, 0, 0), and the object's
    // position (5, 10, 0) brings it to (55, 10, 0).
    const Vec3 end = p.pointAtDistance(50, EndOfPathInstruction::Stop);
    EXPECT_LT(glm::length(end - Vec3(55, 10, 0)), 1e-3f) << "turned to run along +x";
    EXPECT_NEAR(glm::dot(p.rotationAtDistance(20) * Vec3(0, 0, 1), Vec3(1, 0, 0)), 1, 1e-4f);
}

} // namespace
