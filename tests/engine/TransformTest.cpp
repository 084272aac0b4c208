// Local and world poses through a parent chain, and child order.
#include <gtest/gtest.h>

#include "engine/World.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

using Transforms = WorldTest;

// Compares axis by axis with non-fatal checks, so one failing call reports each axis that is off.
// The 1e-4 margin absorbs the rounding that rotations leave in float results.
void expectNear(const Vec3& a, const Vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

TEST_F(Transforms, WorldPoseComposesParentTranslationRotationAndScale) {
    GameObject* p = World::createObject("P");
    p->transform().setLocalPosition({10, 0, 0});
    p->transform().setLocalEulerAngles({0, 90, 0}); // yaw left-hand: +Z turns to +X
    p->transform().setLocalScale({2, 2, 2});
    GameObject* c = World::createObject("C", &p->transform());
    c->transform().setLocalPosition({0, 0, 1});
    // Scale is applied first, then rotation, then translation: (0,0,1) doubles to (0,0,2), the yaw
    // turns it to (2,0,0), and the parent's offset makes (12,0,0).
    expectNear(c->transform().position(), {12, 0, 0}, "child one unit forward, scaled by 2, turned to +X");
    expectNear(c->transform().forward(), {1, 0, 0}, "forward follows the parent's yaw");
    c->transform().setPosition({10, 4, 0});
    // The way back runs in reverse: (10,4,0) less the parent's position is (0,4,0), the yaw leaves
    // Y alone, and halving gives (0,2,0).
    expectNear(c->transform().localPosition(), {0, 2, 0}, "world position written back through scale");
    expectNear(p->transform().inverseTransformPoint({12, 0, 0}), {0, 0, 1}, "inverse");
}

TEST_F(Transforms, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0}, {30, 45, 10}, {0, 270, 0}, {350, 10, 5}, {10, 180, 0}};
    for (const Vec3& e : cases) {
        const Quat q = math::fromEuler(e);
        const Quat back = math::fromEuler(math::toEuler(q));
        // Rotations are compared, not angles, because several angle triples describe one rotation.
        // A quaternion and its negative also describe the same one, hence the absolute value of
        // the dot product.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-4) << e.x << "," << e.y << "," << e.z;
    }
}

TEST_F(Transforms, ReparentingKeepsWorldPoseAndChildOrder) {
    GameObject* a = World::createObject("A");
    GameObject* b = World::createObject("B");
    b->transform().setLocalPosition({0, 5, 0});
    GameObject* k1 = World::createObject("K1", &a->transform());
    GameObject* k2 = World::createObject("K2", &a->transform());
    GameObject* k3 = World::createObject("K3", &a->transform());
    k2->transform().setLocalPosition({1, 1, 1});
    EXPECT_EQ(k3->transform().siblingIndex(), 2);
    k2->transform().setParent(&b->transform());
    expectNear(k2->transform().position(), {1, 1, 1}, "world pose stays");
    // B stands at y = 5 without rotation or scale, so keeping world y = 1 needs a local y of 1 - 5
    // = -4.
    expectNear(k2->transform().localPosition(), {1, -4, 1}, "local pose adapts");
    EXPECT_EQ(a->transform().child(0), &k1->transform());
    // K3 moves up from index 2 to 1 once K2 has left, so child indices have no gaps.
    EXPECT_EQ(a->transform().child(1), &k3->transform());
    EXPECT_EQ(b->transform().child(0), &k2->transform());
    // A cycle is refused.
    b->transform().setParent(&k2->transform());
    // K2 is B's child by now, so hanging B under K2 would close a loop. B stays a root.
    EXPECT_EQ(b->transform().parent(), nullptr);
    // Moving under an inactive parent deactivates in the hierarchy.
    a->setActive(false);
    k2->transform().setParent(&a->transform());
    EXPECT_FALSE(k2->activeInHierarchy());
}

} // namespace
