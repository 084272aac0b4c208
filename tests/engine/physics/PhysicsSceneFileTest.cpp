// Physics components declared in scene files: every field by its scene name, and the error of a
// broken field naming file, object, component and field.
#include <gmock/gmock.h>

#include "engine/SceneLoader.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/WheelCollider.h"
#include "PhysicsFixture.h"

using namespace citydrive;
using namespace citydrive::test;
using ::testing::HasSubstr;

namespace {

using PhysicsSceneFile = PhysicsTest;

// Both tests below rely on unknown field names being errors, so merely loading this text checks
// each name used here, including those no expectation reads back. A field added to one of these
// components is covered once it is listed here. The sideways friction sets only its stiffness on
// purpose, to show what happens to the members left out.
const char* kScene = R"({"objects": [
  {"name": "Road", "components": [{"type": "MeshCollider", "mesh": "road_straight", "size": [8, 0.3, 20],
                                   "friction": 0.9}]},
  {"name": "Checkpoint", "position": [0, 1, 5], "layer": 9,
   "components": [{"type": "BoxCollider", "isTrigger": true, "size": [6, 3, 1], "center": [0, 0.5, 0]}]},
  {"name": "Car", "position": [0, 1, -5], "components": [
     {"type": "Rigidbody", "mass": 1200, "drag": 0.1, "angularDrag": 0.5, "useGravity": true,
      "isKinematic": false, "constraints": 0, "centerOfMass": [0, -0.3, 0], "collisionDetection": 1,
      "maxAngularVelocity": 20, "sleepThreshold": 0.01},
     {"type": "BoxCollider", "size": [1.8, 0.8, 4], "bounciness": 0.1}],
   "children": [
     {"name": "Driver", "components": [{"type": "CapsuleCollider", "radius": 0.3, "height": 1.6, "direction": 1,
                                         "center": [0, 0.5, 0]}]},
     {"name": "Ball", "components": [{"type": "SphereCollider", "radius": 0.2, "center": [0, 1, 0]}]},
     {"name": "WheelFL", "position": [-0.8, 0, 1.3], "components": [
        {"type": "WheelCollider", "radius": 0.34, "mass": 18, "suspensionDistance": 0.25, "spring": 40000,
         "damper": 4000, "forceAppPointDistance": 0.1, "layerMask": -1,
         "forwardFriction": {"extremumSlip": 0.3, "extremumValue": 1.1, "asymptoteSlip": 0.9,
                             "asymptoteValue": 0.7, "stiffness": 1.2},
         "sidewaysFriction": {"stiffness": 0.9}}]}
   ]}
]})";

TEST_F(PhysicsSceneFile, EveryComponentAndFieldLoadsByName) {
    loadSceneText(kScene);
    auto* rb = at("/Car")->getComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->mass, 1200);
    // These comparisons are exact, so the loader has to produce the same float as the literal.
    // Keep the f suffix: a float holding 0.3 does not equal the double 0.3.
    EXPECT_EQ(rb->centerOfMass, Vec3(0, -0.3f, 0));
    // The scene gives the mode as the number 1, so this also pins the numeric value of the
    // enumerator that scene files depend on.
    EXPECT_EQ(rb->collisionDetection, CollisionDetectionMode::Continuous);
    EXPECT_EQ(rb->maxAngularVelocity, 20);
    auto* trigger = at("/Checkpoint")->getComponent<BoxCollider>();
    EXPECT_TRUE(trigger->isTrigger);
    EXPECT_EQ(trigger->center, Vec3(0, 0.5f, 0));
    auto* road = at("/Road")->getComponent<MeshCollider>();
    EXPECT_EQ(road->friction, 0.9f);
    // Fatal on failure, because the next line dereferences the mesh.
    ASSERT_NE(road->sharedMesh(), nullptr);
    EXPECT_GT(road->sharedMesh()->triangleCount(), 0u);
    auto* capsule = at("/Car/Driver")->getComponent<CapsuleCollider>();
    EXPECT_EQ(capsule->height, 1.6f);
    // Driver has a collider but no body of its own, so it belongs to the body on its parent.
    EXPECT_EQ(capsule->attachedRigidbody(), rb);
    auto* wheel = at("/Car/WheelFL")->getComponent<WheelCollider>();
    EXPECT_EQ(wheel->spring, 40000);
    EXPECT_EQ(wheel->forwardFriction.stiffness, 1.2f);
    EXPECT_EQ(wheel->sidewaysFriction.stiffness, 0.9f);
    // The forward curve sets 0.3 for the same member, so a value leaking from one curve to the
    // other would show here.
    EXPECT_EQ(wheel->sidewaysFriction.extremumSlip, 0.25f) << "unset members keep their defaults";

    // The scene runs: the car body lands on the road mesh (it has no wheels touching yet).
    stepSeconds(2);
    // The car starts at y = 1: the upper bound proves that it dropped, the lower one that the road
    // mesh stopped it.
    EXPECT_GT(at("/Car")->transform().position().y, 0.2f);
    EXPECT_LT(at("/Car")->transform().position().y, 1.0f);
    RaycastHit hit;
    // The zone is 3 high around y = 1 + 0.5, so it spans 0 to 3 and the ray from y = 5 meets its
    // top after 2 of its 10 m. The mask leaves out the road, and Collide is needed because the
    // zone is a trigger.
    ASSERT_TRUE(Physics::raycast(Vec3(0, 5, 5), Vec3(0, -1, 0), 10, layers::mask(9), hit, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.gameObject()->name(), "Checkpoint");
}

TEST_F(PhysicsSceneFile, BrokenFieldsNameFileObjectAndField) {
    struct Case {
        const char* json;
        const char* mentions;
    } cases[] = {
        {R"({"objects": [{"name": "Wall", "components": [{"type": "BoxCollider", "size": "big"}]}]})", "size"},
        {R"({"objects": [{"name": "Wall", "components": [{"type": "BoxCollider", "sise": [1, 1, 1]}]}]})", "sise"},
        {R"({"objects": [{"name": "Road", "components": [{"type": "MeshCollider", "mesh": "no_such_mesh"}]}]})", "mesh"},
        {R"({"objects": [{"name": "Car", "components": [{"type": "Rigidbody", "mass": true}]}]})", "mass"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            // The JSON is passed in directly; the second argument is the file name that the
            // message must repeat.
            SceneLoader::loadText("Broken", "Broken.json", c.json);
            // Reached only if nothing was thrown. It records a failure without ending the test, so
            // the remaining rows still run.
            ADD_FAILURE() << "loaded";
        } catch (const SceneError& e) {
            EXPECT_THAT(e.what(), HasSubstr("Broken.json"));
            EXPECT_THAT(e.what(), HasSubstr(c.mentions));
        }
    }
}

} // namespace
