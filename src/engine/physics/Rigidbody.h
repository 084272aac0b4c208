#pragma once
// A simulated body. Its colliders are those on its object and on descendants that have no
// rigid body of their own (one compound shape). Y is up; units are metres, kilograms, seconds.
//
// Fields (scene names): mass, drag, angularDrag, useGravity, isKinematic, constraints,
// centerOfMass, collisionDetection (0 discrete, 1 continuous), maxAngularVelocity,
// sleepThreshold. Assigning a field in code takes effect at the next physics step; the setters
// apply at once. The body collides on its own object's layer; queries test each collider's.
//
// drag / angularDrag are exponential decay rates per second (v *= exp(-drag * t)).
// A kinematic body is moved by its transform (or movePosition/moveRotation); it pushes dynamic
// bodies and raises trigger steps, and is not moved by forces. Becoming kinematic zeroes the
// body's velocity. A kinematic body whose colliders are all triggers touches nothing itself (its
// triggers still do) and stays out of the simulation's collision world; below another body (a
// posed rider's part) it is not stepped at all, its triggers riding on that body.
#include "engine/Component.h"
#include "engine/Math.h"

namespace citydrive {

enum class ForceMode {
    Force,          // N, spread over the next physics step (mass matters)
    Acceleration,   // m/s^2 over the next physics step (mass ignored)
    Impulse,        // N s, at once (mass matters)
    VelocityChange  // m/s, at once (mass ignored)
};

enum class CollisionDetectionMode {
    Discrete,   // positions at the end of each sub-step only
    Continuous  // fast motion is swept against other colliders, so it cannot pass through them
};

// Bit flags for Rigidbody::constraints (world axes).
namespace RigidbodyConstraints {
constexpr int None = 0;
constexpr int FreezePositionX = 1 << 1;
constexpr int FreezePositionY = 1 << 2;
constexpr int FreezePositionZ = 1 << 3;
constexpr int FreezeRotationX = 1 << 4;
constexpr int FreezeRotationY = 1 << 5;
constexpr int FreezeRotationZ = 1 << 6;
constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
constexpr int FreezeAll = FreezePosition | FreezeRotation;
} // namespace RigidbodyConstraints

namespace physics_detail {
struct BodyProxy;
}

class Rigidbody : public Component {
public:
    CITYDRIVE_COMPONENT(Rigidbody);
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = RigidbodyConstraints::None;
    // Local to the object (object space, metres).
    Vec3 centerOfMass{0, 0, 0};
    CollisionDetectionMode collisionDetection = CollisionDetectionMode::Continuous;
    float maxAngularVelocity = 50;   // rad/s
    // Mass-normalised kinetic energy (J/kg, moving and turning) below which the body may fall
    // asleep, once it has stayed below it for 2 s. A body turning about its long axis or a
    // thin limb's slow swing carries little energy; a large body's turn of the same speed more.
    float sleepThreshold = 0.005f;

    Rigidbody();
    ~Rigidbody() override;

    // Setters that apply at once.
    void setMass(float kg);
    void setDrag(float d);
    void setAngularDrag(float d);
    void setUseGravity(bool on);
    void setKinematic(bool on);
    void setConstraints(int flags);
    void setCenterOfMass(const Vec3& local);
    void setCollisionDetection(CollisionDetectionMode mode);

    // World-space velocities (m/s, rad/s). Setting them wakes the body; ignored when kinematic.
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& w);
    // Velocity of a world point moving with the body.
    Vec3 getPointVelocity(const Vec3& worldPoint) const;
    Vec3 worldCenterOfMass() const;

    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const Vec3& localTorque, ForceMode mode = ForceMode::Force);

    // The body's pose in the simulation (equals the transform after each step).
    Vec3 position() const;
    Quat rotation() const;
    // Moving a body by code:
    //  - setPosition / setRotation / teleport put body and transform there at once (no
    //    velocity from the jump; a dynamic body keeps the velocity it had). Use them to
    //    respawn or reset a vehicle.
    //  - movePosition / moveRotation move a kinematic body there over the next physics step,
    //    so it pushes what is in the way; its transform follows after the step. On a dynamic
    //    body they teleport like setPosition.
    //  - Writing the object's transform works too: the next step pushes it into the
    //    simulation (a dynamic body is teleported keeping its velocity; a kinematic one
    //    travels there over that step). Call Physics::syncTransforms() when a query in the
    //    same frame must see it.
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    void teleport(const Vec3& p, const Quat& q);
    void movePosition(const Vec3& p);
    void moveRotation(const Quat& q);

    bool isSleeping() const;
    void sleep();
    void wakeUp();

    static void describe(TypeBuilder<Rigidbody>& t);

    // Module plumbing.
    physics_detail::BodyProxy* proxy() const { return proxy_; }
    void setProxy(physics_detail::BodyProxy* p) { proxy_ = p; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    physics_detail::BodyProxy* proxy_ = nullptr;
    // Velocities asked for while the body was not in the world.
    Vec3 pendingVelocity_{0, 0, 0};
    Vec3 pendingAngularVelocity_{0, 0, 0};
    friend struct PhysicsWorld_BodyAccess;
};

} // namespace citydrive
