#pragma once
// Inside the physics module: what the world keeps for each registered body, collider and
// wheel, and the Bullet objects that stand for them. Only the module's sources include this.
#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include "engine/Math.h"
#include "engine/physics/Collider.h"

namespace citydrive {
class Joint;
class Transform;
class Rigidbody;
class WheelCollider;
} // namespace citydrive

namespace citydrive::physics_detail {

struct BodyProxy;
struct ColliderProxy;
struct FigureTriggers;
struct MeshShapeEntry;

// Attached to every Bullet object (its user pointer): what it stands for.
struct ObjectTag {
    BodyProxy* body = nullptr;         // a rigid body (compound of its solid colliders)
    ColliderProxy* collider = nullptr; // a static collider or a trigger (own Bullet object)
    // Kept up to date for the contact scan, which reads nothing else of the object: whether
    // all its contacts belong to one collider (at most one solid child), and which (null
    // when that child just left or there is none).
    bool single = true;
    ColliderProxy* only = nullptr;
    FigureTriggers* figure = nullptr; // the triggers of a posed figure (one object for all)
};

// A Bullet shape with what it needs to stay alive (a shared triangle tree).
struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    std::shared_ptr<MeshShapeEntry> mesh;
    Vec3 offset{0, 0, 0}; // the collider's centre, scaled, in its object's axes
};

struct ColliderProxy {
    Collider* collider = nullptr;
    std::uint32_t serial = 0;      // registration order; orders pairs deterministically
    BodyProxy* body = nullptr;     // the body it belongs to (solid child or riding trigger)
    bool trigger = false;          // as built
    bool moved = false;            // scenery moved by code since it joined (then it triggers)
    bool needsHome = true;         // its body must be found again (joined, trigger toggled)
    // A trigger of a posed figure's part: child `figureIndex` of its figure's object.
    FigureTriggers* figure = nullptr;
    int figureIndex = -1;
    bool dirty = true;             // its shape or object must be built again
    int childIndex = -1;           // in the body's compound (solid children)
    int pairCount = 0;             // touching pairs it takes part in
    int layer = 0;                 // as built
    float friction = 0.6f;         // as applied
    float bounciness = 0;
    unsigned long syncedVersion = 0;
    Vec3 builtScale{1, 1, 1};
    btTransform localToBody = btTransform::getIdentity(); // solid child or riding trigger
    BuiltShape shape;
    std::unique_ptr<btCollisionObject> object; // scenery or trigger
    ObjectTag tag;
};

struct WheelProxy {
    WheelCollider* wheel = nullptr;
    std::uint32_t serial = 0;
    BodyProxy* body = nullptr;
    bool needsHome = true;
    Vec3 localMount{0, 0, 0};      // in the body's frame (centre of mass, object rotation)
    Quat localRotation{1, 0, 0, 0};
    unsigned long syncedVersion = 0;
};

// What a body was built from; a change of any of it rebuilds the body.
struct BodySettings {
    float mass = 1;
    float drag = 0;
    float angularDrag = 0;
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = 0;
    Vec3 centerOfMass{0, 0, 0};
    int collisionDetection = 0;
    float maxAngularVelocity = 0;
    float sleepThreshold = 0;
    bool operator==(const BodySettings&) const = default;
};

struct BodyProxy {
    Rigidbody* rigidbody = nullptr;
    std::uint32_t serial = 0;
    bool dirty = true;                    // compound or settings must be built again
    std::vector<ColliderProxy*> solids;   // compound children, in registration order
    std::vector<ColliderProxy*> triggers; // triggers riding on the body
    std::vector<WheelProxy*> wheels;
    std::vector<ColliderProxy*> children; // by compound child index (solids that built)
    BodySettings built;
    int layer = 0;                        // of the body's object, as built
    unsigned long syncedVersion = 0;
    btTransform comOffset = btTransform::getIdentity(); // object frame -> body frame

    std::unique_ptr<btCompoundShape> compound;
    bool direct = false; // the body uses its only collider's shape instead of the compound
    std::unique_ptr<btCollisionShape> placeholder; // a body without solid colliders
    std::unique_ptr<btRigidBody> body;
    // Whether `body` is in the Bullet world: a kinematic body without a solid collider (a posed
    // figure's part, its triggers riding on it) touches nothing and stays out of it.
    bool inWorld = false;
    // Shapes of colliders that left, still in the compound until it is built again.
    std::vector<BuiltShape> retired;

    // Forces of the current step (applied on every sub-step, cleared after the step).
    Vec3 force{0, 0, 0};
    Vec3 torque{0, 0, 0};
    Vec3 angularAcceleration{0, 0, 0};
    bool hasForces = false;
    // Kinematic motion over the step: from the pose at its start to the target.
    bool moving = false;
    btTransform moveFrom = btTransform::getIdentity();
    btTransform moveTo = btTransform::getIdentity();
    bool moveWritesBack = false; // moved by movePosition/moveRotation: the transform follows
    bool wasActive = false;      // awake at the start of the step
    bool inStep = false;         // on the step's list of bodies that take part (see stepping)
    bool slept = false;          // asleep at the end of the last step it took part in
    // Velocity at the start of the step (contacts report it).
    Vec3 velocityBefore{0, 0, 0};
    // Where the body first was in the world (brought back there if it leaves the bounds) and
    // its last pose inside them (where it left).
    btTransform home = btTransform::getIdentity();
    btTransform lastInside = btTransform::getIdentity();
    bool hasHome = false;
    bool outside = false; // left the bounds and not back inside yet (logged once)
    ObjectTag tag;
    // Below another rigid body in the hierarchy (a figure's part on a bike): written back after
    // the bodies above it, `depth` levels down, so that their write-back does not move it.
    bool nested = false;
    int depth = 0;
    const Transform* top = nullptr; // the topmost body above it (its own when not nested)
    BodyProxy* topBody = nullptr;   // that body (null when not nested)
    // A posed part of a figure: kinematic, below another body, with triggers only (a rider on
    // his bike). It takes no part in the step: its triggers ride as children of one object per
    // figure that follows the top body, and its own Bullet pose is brought up to date only when
    // it is read (see PhysicsWorld::Impl::refreshPosed).
    bool posed = false;
    unsigned long syncedOwnVersion = 0; // of its own transform, at the last sync or write-back

    bool kinematic() const { return built.isKinematic; }
};

// The triggers of all posed parts below one top body (on one layer): one Bullet object that
// follows the top body every sub-step, its children placed against it once per step (only those
// that moved against it). The crash contacts of each part stay its own (child index -> member).
struct FigureTriggers {
    BodyProxy* top = nullptr;
    int layer = 0;
    std::vector<ColliderProxy*> members; // by compound child index (null: left since the build)
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionObject> object;
    ObjectTag tag;
};

struct JointProxy {
    Joint* joint = nullptr;
    std::uint32_t serial = 0;
    bool dirty = true;                       // the constraint must be built (again)
    std::unique_ptr<btTypedConstraint> constraint;
    btRigidBody* builtA = nullptr;           // the Bullet bodies it was built between
    btRigidBody* builtB = nullptr;
    // The joint frame in the connected body's object frame (or the world's), taken once.
    bool hasConnectedFrame = false;
    bool toBody = false; // the frame is on a connected body (not the world)
    btTransform connectedFrame = btTransform::getIdentity();
};

} // namespace citydrive::physics_detail
