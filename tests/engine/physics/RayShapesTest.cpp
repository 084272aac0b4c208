// Ray casts against turned boxes and spheres, still and on bodies: where the ray enters, the
// entered face's normal, and the rays that must find nothing (from inside, alongside, short).
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// Casts one ray at one freshly built target per table row and compares the hit with values worked
// out by hand. The table covers boxes and spheres, turned or not, alone or on a kinematic body,
// along with rays that must miss. A final test sends one ray through a mixed row of shapes to
// check order and distances.
class RayShapes : public PhysicsTest {};

enum class Shape { Box, Sphere };

struct Case {
    const char* name;
    Shape shape;
    Vec3 at;
    float turnY;  // degrees about the vertical
    bool onBody;  // on a kinematic rigid body instead of standing alone
    Vec3 from, dir;
    float maxDistance;
    // When false, the distance and normal of the row are never read.
    bool hits;
    float distance;
    Vec3 normal;
};

// Distance from the centre of a 2 m square to its corner, sqrt(2): how far a box turned by 45
// degrees reaches along the ray.
constexpr float kHalfDiagonal = 1.41421356f;
constexpr float kInvSqrt2 = 0.70710678f;

// Boxes are 2 m cubes and spheres have radius 1. A ray 0.3 m off the axis of the turned box enters
// 1.414 - 0.3 = 1.114 m before its centre, at 3.886. A ray 0.6 m off a sphere's centre enters
// sqrt(1 - 0.36) = 0.8 m before it, at 4.2, where the normal is the offset from the centre, (0.6,
// 0, -0.8).
const Case kCases[] = {
    {"box face ahead", Shape::Box, {5, 0, 0}, 0, false, {0, 0, 0}, {1, 0, 0}, 100, true, 4, {-1, 0, 0}},
    {"box from above", Shape::Box, {0, -3, 0}, 0, false, {0.5f, 2, 0.5f}, {0, -1, 0}, 100, true, 4, {0, 1, 0}},
    {"box from below", Shape::Box, {0, 3, 0}, 0, false, {0, 0, 0}, {0, 1, 0}, 100, true, 2, {0, -1, 0}},
    {"box turned 45 degrees", Shape::Box, {5, 0, 0}, 45, false, {0, 0, 0.3f}, {1, 0, 0}, 100, true,
     5 - (kHalfDiagonal - 0.3f), {-kInvSqrt2, 0, kInvSqrt2}},
    {"box turned 45 degrees, on a body", Shape::Box, {5, 0, 0}, 45, true, {0, 0, -0.3f}, {1, 0, 0}, 100, true,
     5 - (kHalfDiagonal - 0.3f), {-kInvSqrt2, 0, -kInvSqrt2}},
    {"box too far", Shape::Box, {5, 0, 0}, 0, false, {0, 0, 0}, {1, 0, 0}, 3.9f, false, 0, {}},
    {"box alongside", Shape::Box, {5, 0, 0}, 0, false, {0, 1.5f, 0}, {1, 0, 0}, 100, false, 0, {}},
    {"box behind", Shape::Box, {-5, 0, 0}, 0, false, {0, 0, 0}, {1, 0, 0}, 100, false, 0, {}},
    {"box from inside", Shape::Box, {0.5f, 0, 0}, 0, false, {0, 0, 0}, {1, 0, 0}, 100, false, 0, {}},
    {"sphere dead ahead", Shape::Sphere, {0, 0, 5}, 0, false, {0, 0, 0}, {0, 0, 1}, 100, true, 4, {0, 0, -1}},
    {"sphere off centre", Shape::Sphere, {0, 0, 5}, 0, false, {0.6f, 0, 0}, {0, 0, 1}, 100, true, 4.2f, {0.6f, 0, -0.8f}},
    {"sphere on a body", Shape::Sphere, {0, 0, 5}, 30, true, {0, -0.6f, 0}, {0, 0, 1}, 100, true, 4.2f, {0, -0.6f, -0.8f}},
    {"sphere missed", Shape::Sphere, {0, 0, 5}, 0, false, {1.2f, 0, 0}, {0, 0, 1}, 100, false, 0, {}},
    {"sphere too far", Shape::Sphere, {0, 0, 5}, 0, false, {0, 0, 0}, {0, 0, 1}, 3.5f, false, 0, {}},
    {"sphere from inside", Shape::Sphere, {0, 0, 0.5f}, 0, false, {0, 0, 0}, {0, 0, 1}, 100, false, 0, {}},
};

TEST_F(RayShapes, EntryPointNormalAndMisses) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Rows reuse the same region of space, so a target left from an earlier row could block
        // the ray.
        freshWorld();
        GameObject* g = object("Target", c.at);
        g->transform().setEulerAngles(Vec3(0, c.turnY, 0));
        if (c.shape == Shape::Box) box(g, Vec3(2, 2, 2));
        else sphere(g, 1);
        if (c.onBody) body(g, 1, false)->setKinematic(true);
        // No step runs here, so the sync is what carries the turned pose into the world before the
        // cast.
        Physics::syncTransforms();
        RaycastHit hit;
        const bool found = Physics::raycast(c.from, c.dir, c.maxDistance, layers::kAllLayers, hit);
        ASSERT_EQ(found, c.hits);
        if (!found) continue;
        EXPECT_EQ(hit.gameObject(), g);
        EXPECT_EQ(hit.rigidbody != nullptr, c.onBody);
        EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
        // Built from the expected distance along the ray, so the hit point and the reported
        // distance must agree with each other.
        const Vec3 point = c.from + glm::normalize(c.dir) * c.distance;
        EXPECT_NEAR(glm::length(hit.point - point), 0.0f, 2e-3f);
        EXPECT_NEAR(hit.normal.x, c.normal.x, 2e-3f);
        EXPECT_NEAR(hit.normal.y, c.normal.y, 2e-3f);
        EXPECT_NEAR(hit.normal.z, c.normal.z, 2e-3f);
    }
}

// Every collider the ray crosses, once each and nearest first, whatever its shape.
TEST_F(RayShapes, RaycastAllCrossesEveryShape) {
    box(object("Near box", Vec3(3, 0, 0)), Vec3(1, 1, 1));
    sphere(object("Ball", Vec3(6, 0, 0)), 0.5f);
    box(object("Far box", Vec3(9, 0, 0)), Vec3(1, 1, 1));
    Physics::syncTransforms();
    const auto hits = Physics::raycastAll(Vec3(0, 0, 0), Vec3(1, 0, 0), 100, layers::kAllLayers);
    // Stops the test on a wrong count, before the loop indexes three entries.
    ASSERT_EQ(hits.size(), 3u);
    const char* names[] = {"Near box", "Ball", "Far box"};
    // Near sides: each centre at 3, 6 or 9 less a half size or radius of 0.5.
    const float distances[] = {2.5f, 5.5f, 8.5f};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(hits[i].gameObject()->name(), names[i]);
        EXPECT_NEAR(hits[i].distance, distances[i], 2e-3f);
    }
}

} // namespace
