// Ray casts, sphere casts and overlaps: distance limits, layer masks, triggers ignored by default.
#include <gtest/gtest.h>

#include "engine/physics/MeshCollider.h"
#include "PhysicsFixture.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// Lays three boxes in a row along +X before each test, then checks what rays, sphere sweeps and
// overlap spheres report about them. Each object differs in one respect, trigger, layer or rigid
// body, so the name of the object hit tells which filter was applied. Tests that move the wall or
// change its layer call Physics::syncTransforms before querying, because the queries answer from
// the physics world and not from the scene objects.
class Queries : public PhysicsTest {
protected:
    // Along +X from the origin: a trigger at 5 m, a wall on layer 8 at 10 m, a body at 15 m.
    void SetUp() override {
        PhysicsTest::SetUp();
        // Sizes are full extents, so a 1 m deep box centred at 5 has its near face at 4.5, and a 4
        // m tall one reaches from -2 to 2.
        box(object("Trigger", Vec3(5, 0, 0)), Vec3(1, 4, 4), true);
        GameObject* wall = object("Wall", Vec3(10, 0, 0));
        wall->setLayer(8);
        box(wall, Vec3(1, 4, 4));
        GameObject* crate = object("Crate", Vec3(15, 0, 0));
        box(crate, Vec3(1, 1, 1));
        // The crate is the one object with a rigid body, which lets a test tell a hit on a body
        // from a hit on scenery.
        body(crate, 1, false);
    }
};

TEST_F(Queries, RaycastTable) {
    const int all = layers::kAllLayers;
    const int noWall = ~layers::mask(8);
    struct Case {
        const char* name;
        float maxDistance;
        int mask;
        QueryTriggerInteraction triggers;
        const char* hit; // nullptr: nothing
        float distance;
    } cases[] = {
        {"nearest solid, trigger ignored", 100, all, QueryTriggerInteraction::Ignore, "Wall", 9.5f},
        {"trigger when asked for", 100, all, QueryTriggerInteraction::Collide, "Trigger", 4.5f},
        {"mask skips the wall's layer", 100, noWall, QueryTriggerInteraction::Ignore, "Crate", 14.5f},
        {"max distance short of the wall", 9.0f, all, QueryTriggerInteraction::Ignore, nullptr, 0},
        {"max distance just past the wall face", 9.6f, all, QueryTriggerInteraction::Ignore, "Wall", 9.5f},
        {"mask of nothing", 100, 0, QueryTriggerInteraction::Collide, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        // The direction has length 2 on purpose: distances must still come out in metres, 9.5 to
        // the wall and not 4.75.
        const bool found = Physics::raycast(Vec3(0, 0, 0), Vec3(2, 0, 0), c.maxDistance, c.mask, hit, c.triggers);
        ASSERT_EQ(found, c.hit != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.gameObject()->name(), c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.x, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
        // Building the string needs a non-null name, which the assertion and the continue above
        // guarantee here.
        EXPECT_EQ(hit.rigidbody != nullptr, std::string(c.hit) == "Crate");
    }
}

TEST_F(Queries, DefaultMaskSkipsIgnoreRaycastLayer) {
    at("/Wall")->setLayer(layers::kIgnoreRaycast);
    Physics::syncTransforms(); // the layer change reaches the world at the next sync
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Vec3(0, 0, 0), Vec3(1, 0, 0), Physics::kInfinity, layers::kDefaultRaycastLayers, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Crate");
    EXPECT_FALSE(Physics::raycast(Vec3(0, 0, 0), Vec3(-1, 0, 0)));
    // A zero vector cannot be normalised, so the cast has to report a miss.
    EXPECT_FALSE(Physics::raycast(Vec3(0, 0, 0), Vec3(0, 0, 0))) << "no direction";
}

TEST_F(Queries, RaycastAllIsSortedAndOnePerCollider) {
    auto hits = Physics::raycastAll(Vec3(0, 0, 0), Vec3(1, 0, 0), 100, layers::kAllLayers, QueryTriggerInteraction::Collide);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject()->name(), "Trigger");
    EXPECT_EQ(hits[1].gameObject()->name(), "Wall");
    EXPECT_EQ(hits[2].gameObject()->name(), "Crate");
    // With the default trigger handling the trigger drops out, leaving the wall and the crate.
    EXPECT_EQ(Physics::raycastAll(Vec3(0, 0, 0), Vec3(1, 0, 0), 100).size(), 2u);
}

TEST_F(Queries, SphereCastReportsHowFarTheCentreTravelled) {
    RaycastHit hit;
    // A 1 m sphere along y = 2.4 clips the 4 m tall wall (top at 2) but passes the trigger.
    ASSERT_TRUE(Physics::sphereCast(Vec3(0, 2.4f, 0), 1.0f, Vec3(1, 0, 0), 50, layers::kAllLayers, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Wall");
    // The centre runs 0.4 m above the wall's top edge, so the sphere touches that edge when the
    // centre is sqrt(1 - 0.16) = 0.92 m short of the face: 9.5 - 0.92 = 8.58 m.
    EXPECT_LT(hit.distance, 9.5f);
    EXPECT_GT(hit.distance, 8.5f);
    EXPECT_FALSE(Physics::sphereCast(Vec3(0, 3.5f, 0), 1.0f, Vec3(1, 0, 0), 50, layers::kAllLayers, hit))
        << "passes over everything";
}

TEST_F(Queries, OverlapSphereFindsEachTouchingColliderOnce) {
    // The sphere spans x from 5.4 to 9.6, reaching 0.1 m into both the trigger (far face 5.5) and
    // the wall (near face 9.5).
    auto near = Physics::overlapSphere(Vec3(7.5f, 0, 0), 2.1f);
    ASSERT_EQ(near.size(), 1u) << "the wall; the trigger is ignored by default";
    EXPECT_EQ(near[0]->gameObject().name(), "Wall");
    EXPECT_EQ(Physics::overlapSphere(Vec3(7.5f, 0, 0), 2.1f, layers::kAllLayers, QueryTriggerInteraction::Collide).size(), 2u);
    EXPECT_EQ(Physics::overlapSphere(Vec3(7.5f, 0, 0), 2.1f, ~layers::mask(8)).size(), 0u);
    EXPECT_TRUE(Physics::overlapSphere(Vec3(30, 0, 0), 1).empty());
}

TEST_F(Queries, MovedSceneryIsSeenAfterSyncTransforms) {
    at("/Wall")->transform().setPosition(Vec3(10, 50, 0));
    Physics::syncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Vec3(0, 50, 0), Vec3(1, 0, 0), 100, layers::kAllLayers, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Wall");
}

TEST_F(Queries, RayOnAMeshColliderGivesTheTriangle) {
    GameObject* road = object("Road", Vec3(0, -3, 0));
    auto* mc = road->addComponent<MeshCollider>();
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    mesh->indices = {0, 2, 1, 0, 3, 2}; // counter-clockwise seen from above
    mc->setMesh(mesh);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Vec3(2, 0, -1), Vec3(0, -1, 0), 10, layers::kAllLayers, hit));
    EXPECT_EQ(hit.collider, mc);
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    // The ray comes down at x = 2, z = -1, on the x > z side of the diagonal, which is the first
    // index triple.
    EXPECT_EQ(hit.triangleIndex, 0);
    // The road is 3 m above the start and within the 10 m reach, so facing alone makes this a
    // miss.
    EXPECT_FALSE(Physics::raycast(Vec3(2, -6, -1), Vec3(0, 1, 0), 10, layers::kAllLayers, hit)) << "back faces are not hit";
}

} // namespace
