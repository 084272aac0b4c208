// Dents: the push and its fall-off with distance, the direction rule, the hit force of a
// collision, what a hit that reaches no vertex does (nothing), the NaN-free corner cases, and
// the engine's side: each dented mesh the object's own copy, its normals, bounds and mesh
// collider brought up to date once a frame, and only the region near the hit looked at.
#include "engine/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/props/Damage.h"
#include "support/TestWorld.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace citydrive;
using namespace citydrive::test;

namespace {

// A 2 m cube (corners at +-1) drawn by the child "Body" of an object with Damage.
std::string cubeScene(const std::string& damageFields = "", const std::string& more = "") {
    return R"({"scene": "Dents", "objects": [
        {"name": "Car", "components": [{"type": "Damage")" +
           damageFields + R"(}], "children": [
            {"name": "Body", "components": [{"type": "MeshRenderer", "mesh": "box", "size": [2, 2, 2]}]}]})" +
           more + "]}";
}

class Dents : public WorldTest {
protected:
    static Damage& damage(const char* path = "/Car") { return *at(path)->getComponent<Damage>(); }
    static MeshRenderer& body(const char* path = "/Car/Body") { return *at(path)->getComponent<MeshRenderer>(); }
    // The drawn position of the first vertex at a point of the model.
    static int vertexAt(const MeshRenderer& r, const Vec3& p) {
        const MeshData& model = *MeshLibrary::build(r.mesh, r.params());
        for (std::size_t i = 0; i < model.positions.size(); ++i)
            if (glm::length(model.positions[i] - p) < 1e-5f) return static_cast<int>(i);
        return -1;
    }
    static Vec3 drawn(const MeshRenderer& r, int i) { return r.meshData()->positions[static_cast<std::size_t>(i)]; }
};

TEST_F(Dents, APushFallsOffWithTheSquaredDistanceAndStopsExactlyAtTheRange) {
    struct Case {
        const char* name;
        float fromCorner; // the contact this far beyond the (1, 1, 1) corner along +x
        float moved;      // how far the corner moves, as a share of maxMoveDelta * force
    } cases[] = {{"at the range: stays", 0.5f, 0},
                 {"at half the range: three quarters", 0.25f, 0.75f},
                 {"very near: nearly all", 0.001f, 1 - 0.000004f},
                 {"beyond the range", 0.6f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadSceneText(cubeScene());
        step(1);
        const int corner = vertexAt(body(), Vec3(1, 1, 1));
        ASSERT_GE(corner, 0);
        damage().OnMeshForce(Vec3(1 + c.fromCorner, 1, 1), 0.8f);
        const Vec3 p = drawn(body(), corner);
        // Straight away from the contact (impactDirManipulator 0): along -x.
        EXPECT_NEAR(p.x, 1 - c.moved * 0.8f, 1e-5f);
        EXPECT_NEAR(p.y, 1, 1e-6f);
        EXPECT_NEAR(p.z, 1, 1e-6f);
    }
}

TEST_F(Dents, TheForceIsClampedAndTheFourVectorFormCarriesItInW) {
    loadSceneText(cubeScene(R"(, "maxMoveDelta": 0.2)"));
    step(1);
    const int corner = vertexAt(body(), Vec3(1, 1, 1));
    damage().OnMeshForce(Vec4(1.25f, 1, 1, 7)); // force 7 counts as 1
    EXPECT_NEAR(drawn(body(), corner).x, 1 - 0.75f * 0.2f, 1e-5f);
    damage().OnMeshForce(Vec3(1.25f, 1, 1), -3); // nothing below 0
    EXPECT_NEAR(drawn(body(), corner).x, 1 - 0.75f * 0.2f, 1e-5f);
}

TEST_F(Dents, TheDirectionTurnsFromAwayFromTheContactToLevelTowardsTheCentre) {
    struct Case {
        float manipulator;
        Vec3 expected;                                  // direction of the corner's move
    } cases[] = {{0, glm::normalize(Vec3(-1, 1, 0))},   // straight away from the contact
                 {1, glm::normalize(Vec3(-1, 0, -1))},  // level, towards the object's centre
                 {-2, glm::normalize(Vec3(-1, 1, 0))},  // clamped to 0
                 {5, glm::normalize(Vec3(-1, 0, -1))}}; // clamped to 1
    for (const Case& c : cases) {
        SCOPED_TRACE(c.manipulator);
        loadSceneText(cubeScene(R"(, "impactDirManipulator": )" + std::to_string(c.manipulator)));
        step(1);
        const int corner = vertexAt(body(), Vec3(1, 1, 1));
        damage().OnMeshForce(Vec3(1.1f, 0.9f, 1), 1);
        const Vec3 move = drawn(body(), corner) - Vec3(1, 1, 1);
        ASSERT_GT(glm::length(move), 1e-4f);
        EXPECT_NEAR(glm::dot(glm::normalize(move), c.expected), 1, 1e-4f);
    }
    // Half way turns half the angle (45 of the 90 degrees between the two).
    Vec3 half;
    ASSERT_TRUE(Damage::pushDirection(Vec3(1, 0, 0), Vec3(0, 0, 3), 0.5f, half));
    EXPECT_NEAR(glm::dot(half, glm::normalize(Vec3(1, 0, 1))), 1, 1e-5f);
}

TEST_F(Dents, VerticesAtTheContactOrOnTheCentresAxisNeverGetNaN) {
    Vec3 dir;
    EXPECT_TRUE(Damage::pushDirection(Vec3(0), Vec3(0, 0, -2), 0, dir)) << "at the contact: towards the centre";
    EXPECT_EQ(dir, Vec3(0, 0, -1));
    EXPECT_TRUE(Damage::pushDirection(Vec3(0, -0.3f, 0), Vec3(0), 0.5f, dir)) << "on the axis: the plain push";
    EXPECT_EQ(dir, Vec3(0, -1, 0));
    EXPECT_FALSE(Damage::pushDirection(Vec3(0), Vec3(0), 0.5f, dir)) << "both: left alone";
    EXPECT_TRUE(Damage::pushDirection(Vec3(2, 0, 0), Vec3(-1, 0, 0), 0.5f, dir)) << "opposite ways";
    EXPECT_NEAR(glm::length(dir), 1, 1e-5f);
    EXPECT_NEAR(dir.y, 0, 1e-5f);

    // A sphere's top pole lies on the vertical axis through the object; a hit right on it.
    loadSceneText(R"({"scene": "Dents", "objects": [{"name": "Ball", "components": [
        {"type": "MeshRenderer", "mesh": "sphere", "size": [2, 2, 2]}, {"type": "Damage", "impactDirManipulator": 0.5}]}]})");
    step(1);
    MeshRenderer& r = *at("/Ball")->getComponent<MeshRenderer>();
    at("/Ball")->getComponent<Damage>()->OnMeshForce(Vec3(0, 1, 0), 1);
    at("/Ball")->getComponent<Damage>()->OnMeshForce(Vec3(0, 1.2f, 0), 1);
    step(1);
    const MeshData& m = *r.meshData();
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        ASSERT_TRUE(std::isfinite(m.positions[i].x) && std::isfinite(m.positions[i].y) &&
                    std::isfinite(m.positions[i].z))
            << i;
        ASSERT_TRUE(std::isfinite(m.normals[i].x) && std::isfinite(m.normals[i].y) && std::isfinite(m.normals[i].z))
            << i;
    }
    EXPECT_LT(m.boundsMax.y, 0.9f) << "the top was pushed in";
}

Collision hit(const Vec3& point, const Vec3& normal, const Vec3& relativeVelocity) {
    Collision c;
    c.contacts.push_back(ContactPoint{point, normal, 0, nullptr, nullptr});
    c.relativeVelocity = relativeVelocity;
    return c;
}

TEST_F(Dents, TheHitForceTakesTheSpeedAlongTheNormalWithTheVerticalDamped) {
    loadSceneText(cubeScene());
    step(1);
    const Damage& d = damage();
    struct Case {
        const char* name;
        Collision c;
        float force;
    } cases[] = {
        {"head on at 25 m/s", hit({0, 0, 1}, {0, 0, -1}, {0, 0, -25}), 0.5f},
        {"the normal reported the other way dents the same", hit({0, 0, 1}, {0, 0, 1}, {0, 0, -25}), 0.5f},
        {"from straight above loses 90 % of the speed", hit({0, 1, 0}, {0, -1, 0}, {0, -30, 0}), 0.06f},
        {"glancing: normal square to the centre", hit({0, 0, 1}, {1, 0, 0}, {-25, 0, 0}), 0},
        {"hard hits are full force", hit({1, 0, 0}, {-1, 0, 0}, {-90, 0, 0}), 1},
        {"at an angle", hit({1, 0, 1}, {0, 0, -1}, {0, 0, -50}), std::sqrt(0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(d.hitForce(c.c), c.force, 1e-5f);
    }
    EXPECT_EQ(d.hitForce(Collision{}), 0.0f) << "no contact point";
}

TEST_F(Dents, AHitThatReachesNoVertexMakesNoCopyAndChangesNothing) {
    loadSceneText(cubeScene());
    step(1);
    const MeshPtr model = body().meshData();
    damage().OnMeshForce(Vec3(5, 0, 0), 1);
    step(1);
    EXPECT_EQ(body().ownMeshIfAny(), nullptr);
    EXPECT_EQ(body().meshData(), model);
    // Once it has its copy, a miss leaves the copy's revision where it was.
    damage().OnMeshForce(Vec3(1.2f, 1, 1), 1);
    step(1);
    ASSERT_NE(body().ownMeshIfAny(), nullptr);
    const auto revision = body().ownMeshIfAny()->revision();
    damage().OnMeshForce(Vec3(0, 0, 5), 1);
    damage().OnMeshForce(Vec3(1.2f, 1, 1), 0);
    step(3);
    EXPECT_EQ(body().ownMeshIfAny()->revision(), revision);
}

TEST_F(Dents, ADentOnOneCarNeverShowsOnAnotherBuiltFromTheSameModel) {
    loadSceneText(
        cubeScene("", R"(, {"name": "Twin", "position": [10, 0, 0], "components": [{"type": "Damage"}], "children": [
            {"name": "Body", "components": [{"type": "MeshRenderer", "mesh": "box", "size": [2, 2, 2]}]}]})"));
    step(1);
    const MeshPtr model = MeshLibrary::build("box", body().params());
    const std::vector<Vec3> before = model->positions;
    EXPECT_EQ(body("/Twin/Body").meshData(), body().meshData()) << "both draw the one model until one is bent";
    damage().OnMeshForce(Vec3(1.2f, 1, 1), 1);
    step(1);
    EXPECT_NE(body().meshData(), body("/Twin/Body").meshData());
    EXPECT_NE(body().meshData()->positions, before);
    EXPECT_EQ(body("/Twin/Body").meshData()->positions, before);
    EXPECT_EQ(MeshLibrary::build("box", body().params())->positions, before) << "the shared model is untouched";
    EXPECT_EQ(body("/Twin/Body").ownMeshIfAny(), nullptr);
    // A copy of the dented car made afterwards is built from the model, not the dent.
    GameObject* copy = World::instantiate(*at("/Car"));
    step(1);
    EXPECT_EQ(copy->transform().child(0)->gameObject().getComponent<MeshRenderer>()->meshData()->positions, before);
}

TEST_F(Dents, ABentMeshGetsItsNormalsBoundsAndRevisionOnceAFrame) {
    loadSceneText(cubeScene());
    step(1);
    damage().OnMeshForce(Vec3(1.2f, 1.2f, 1.2f), 1);
    EditableMesh* own = body().ownMeshIfAny();
    ASSERT_NE(own, nullptr);
    const auto revision = own->revision();
    EXPECT_TRUE(own->pending()) << "moved at once, finished with the frame";
    // A second hit in the same frame is finished with the first.
    damage().OnMeshForce(Vec3(-1.2f, 1.2f, 1.2f), 1);
    step(1);
    EXPECT_FALSE(own->pending());
    EXPECT_EQ(own->revision(), revision + 1);
    const MeshData& m = own->data();
    Vec3 lo = m.positions.front(), hi = lo;
    for (const Vec3& p : m.positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
    EXPECT_EQ(m.boundsMin, lo);
    EXPECT_EQ(m.boundsMax, hi);
    EXPECT_LT(drawn(body(), vertexAt(body(), Vec3(1, 1, 1))).y, 1) << "both hit corners went in";
    EXPECT_LT(drawn(body(), vertexAt(body(), Vec3(-1, 1, 1))).y, 1);
    // Every normal is the unit area-weighted normal of the faces around its vertex: the top
    // face's vertices next to a pushed-in corner no longer face straight up.
    bool tilted = false;
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        EXPECT_NEAR(glm::length(m.normals[i]), 1, 1e-4f) << i;
        if (m.normals[i].y > 0.5f && m.normals[i].y < 0.9999f) tilted = true;
    }
    EXPECT_TRUE(tilted);
    step(5);
    EXPECT_EQ(own->revision(), revision + 1) << "no change, no new revision";
}

TEST_F(Dents, AMeshColliderOnTheObjectFollowsItsDentedMesh) {
    loadSceneText(R"({"scene": "Dents", "objects": [{"name": "Crate", "components": [
        {"type": "MeshRenderer", "mesh": "box", "size": [2, 2, 2]}, {"type": "MeshCollider", "mesh": "box", "size": [2, 2, 2]},
        {"type": "Damage", "demolutionRange": 1}]}]})");
    step(1);
    MeshCollider& collider = *at("/Crate")->getComponent<MeshCollider>();
    const auto named = collider.sharedMesh();
    at("/Crate")->getComponent<Damage>()->OnMeshForce(Vec3(1.2f, 1.2f, 1.2f), 1);
    step(1);
    const auto followed = collider.sharedMesh();
    ASSERT_NE(followed, named);
    EXPECT_EQ(followed->vertices, at("/Crate")->getComponent<MeshRenderer>()->meshData()->positions);
    EXPECT_EQ(followed->indices, named->indices);
}

TEST_F(Dents, ALocalDentLooksOnlyAtTheVerticesNearIt) {
    loadSceneText(R"({"scene": "Dents", "objects": [{"name": "Ball", "components": [
        {"type": "MeshRenderer", "mesh": "sphere", "size": [4, 4, 4], "segments": 128},
        {"type": "Damage", "demolutionRange": 0.3}]}]})");
    step(1);
    MeshRenderer& r = *at("/Ball")->getComponent<MeshRenderer>();
    at("/Ball")->getComponent<Damage>()->OnMeshForce(Vec3(2.1f, 0, 0), 1);
    EditableMesh* own = r.ownMeshIfAny();
    ASSERT_NE(own, nullptr);
    const std::size_t n = own->vertexCount();
    ASSERT_GT(n, 8000u);
    EXPECT_GT(own->stats().moved, 0u);
    EXPECT_LT(own->stats().visited, n / 20) << own->stats().visited << " of " << n << " looked at";
    step(1);
    EXPECT_LT(own->stats().normalsWritten, n / 20);
    EXPECT_EQ(own->stats().fullBoundsPasses, 1u) << "the sphere's rightmost vertices moved in";
}

TEST_F(Dents, ThePlainPushMovesEachVertexAsTheRuleSaysInTheWorldWhateverItsReach) {
    // A turned, unevenly scaled car whose body sits turned and off its centre: every vertex's
    // move, worked out here in the world straight from the rule, against the dent's own (which
    // over a whole mesh is a vector pass in the mesh's frame, and near the contact the grid's).
    struct Case {
        const char* name;
        float range;
        Vec3 contact; // in the car's frame
        enum { Every, Some, None } moves;
    } cases[] = {{"reaching every vertex", 20, Vec3(0, 0, 3), Case::Every},
                 {"reaching half the body", 1.2f, Vec3(0.9f, 0.4f, 0.2f), Case::Some},
                 {"a small dent", 0.35f, Vec3(-1.05f, 0.1f, 0), Case::Some},
                 {"reaching nothing", 0.3f, Vec3(0, 0, 4), Case::None}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadSceneText(
            R"({"scene": "Dents", "objects": [{"name": "Car", "position": [3, 0.5, -2], "rotation": [0, 30, 0],
            "scale": [1.5, 1, 0.8], "components": [{"type": "Damage", "maxMoveDelta": 0.3, "demolutionRange": )" +
            std::to_string(c.range) + R"(}], "children": [{"name": "Body", "position": [0.2, 0.1, 0],
            "rotation": [10, 0, 5], "components": [{"type": "MeshRenderer", "mesh": "sphere", "size": [2, 2, 2], "segments": 24}]}]}]})");
        step(1);
        MeshRenderer& r = body();
        ASSERT_NE(r.ownMesh(), nullptr);
        const std::vector<Vec3> before = r.meshData()->positions;
        const Transform& car = damage().transform();
        const Vec3 origin = car.position() + car.rotation() * c.contact;
        damage().OnMeshForce(origin, 0.7f);
        const MeshData& after = *r.meshData();
        const float sqrRange = c.range * c.range, push = 0.3f * 0.7f;
        int moved = 0;
        for (std::size_t i = 0; i < before.size(); ++i) {
            const Vec3 p = before[i];
            const Vec3 w = r.transform().position() + r.transform().rotation() * (p * car.localScale());
            const Vec3 d = w - origin;
            Vec3 expected = p;
            if (glm::dot(d, d) < sqrRange) {
                const float a = push * (1 - glm::dot(d, d) / sqrRange);
                expected = p + glm::inverse(car.rotation()) * (glm::normalize(d) * a);
                ++moved;
            }
            ASSERT_NEAR(glm::length(after.positions[i] - expected), 0, 2e-6f) << "vertex " << i;
        }
        switch (c.moves) {
        case Case::Every:
            EXPECT_EQ(moved, static_cast<int>(before.size()));
            break;
        case Case::Some:
            EXPECT_GT(moved, 0);
            EXPECT_LT(moved, static_cast<int>(before.size()));
            break;
        case Case::None:
            EXPECT_EQ(moved, 0);
            break;
        }
    }
}

TEST_F(Dents, AVertexRightAtTheContactIsPushedLevelTowardsTheCentre) {
    // The contact on the cube's (1, 1, 1) corner, the plain push over the whole cube and near it.
    for (const float range : {0.5f, 10.0f}) {
        SCOPED_TRACE(range);
        loadSceneText(cubeScene(R"(, "maxMoveDelta": 0.2, "demolutionRange": )" + std::to_string(range)));
        step(1);
        const int corner = vertexAt(body(), Vec3(1, 1, 1));
        damage().OnMeshForce(Vec3(1, 1, 1), 1);
        const Vec3 p = drawn(body(), corner);
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_NEAR(glm::length(p - (Vec3(1, 1, 1) + glm::normalize(Vec3(-1, 0, -1)) * 0.2f)), 0, 1e-6f);
    }
}

TEST_F(Dents, ACarThrownIntoAParkedOneDentsItWhereItHits) {
    // A dynamic crate flung at a parked object: the collision's own contact and speed dent it.
    loadSceneText(R"({"scene": "Crash", "objects": [
        {"name": "Parked", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "size": [2, 2, 2]},
            {"type": "Damage", "demolutionRange": 0.8, "maxCollisionStrength": 10, "impactDirManipulator": 0.5}],
         "children": [{"name": "Body", "components": [{"type": "MeshRenderer", "mesh": "sphere", "size": [2, 2, 2], "segments": 24}]}]},
        {"name": "Thrown", "position": [5, 1, 0], "components": [{"type": "Rigidbody", "mass": 500, "useGravity": false},
            {"type": "BoxCollider", "size": [1, 1, 1]}]}]})");
    step(1);
    at("/Thrown")->getComponent<Rigidbody>()->setVelocity(Vec3(-15, 0, 0));
    stepSeconds(0.5);
    MeshRenderer& r = *at("/Parked/Body")->getComponent<MeshRenderer>();
    ASSERT_NE(r.ownMeshIfAny(), nullptr) << "the hit bent the parked object's body";
    const MeshData& m = *r.meshData();
    const int facing = vertexAt(r, Vec3(1, 0, 0));
    ASSERT_GE(facing, 0);
    EXPECT_LT(drawn(r, facing).x, 1 - 0.05f) << "its side facing the hit went in";
    EXPECT_NEAR(m.boundsMin.x, -1, 1e-4f) << "the far side is untouched";
}

} // namespace
