#pragma once
// The physics world: a FrameSystem whose fixed step
//   1. pushes transforms moved by code (and changed collider/body settings) into the simulation,
//   2. steps it (Time::kFixedStep split into kSubSteps sub-steps; wheels run every sub-step),
//   3. writes the poses of moving bodies back to their transforms,
//   4. delivers the contact steps: trigger enter/stay/exit, then collision enter/stay/exit.
// Bodies and colliders join on onEnable and leave on onDisable/onDestroy; a collider that leaves
// while touching something delivers its exits at once. When the last one leaves (scene change,
// Engine::resetAll) the simulation is rebuilt from scratch, so runs are reproducible.
//
// Bodies below other bodies in the hierarchy (a rider's ragdoll parts on his bike) are simulated
// on their own and written back after the bodies above them; the bodies below one top body
// (the bike, the rider's parts) never touch each other. Posed ones (kinematic, triggers only:
// the rider while he rides) take no part in the step: their triggers ride together on the top
// body, each placed once per step where its part is posed, each with its own contacts.
//
// The simulation engine (Bullet) stays inside this module: nothing here exposes its types.
#include <cstddef>
#include <memory>

#include "engine/FrameLoop.h"
#include "engine/Math.h"

namespace citydrive {

class Collider;
class Joint;
class Rigidbody;
class WheelCollider;

struct PhysicsStats {
    std::size_t bodies = 0;          // rigid bodies (dynamic and kinematic)
    std::size_t staticColliders = 0; // colliders without a rigid body
    std::size_t triggers = 0;
    std::size_t wheels = 0;
    std::size_t joints = 0;          // joints acting (built and not broken)
    std::size_t touchingPairs = 0;   // trigger and collision pairs after the last step
    long steps = 0;                  // fixed steps taken since the last rebuild
};

class PhysicsWorld : public FrameSystem {
public:
    // Sub-steps per fixed step: 0.02 s / 2 = 10 ms, so a car at 250 km/h moves 0.7 m per
    // sub-step; bodies faster than half their size per sub-step are swept (continuous).
    static constexpr int kSubSteps = 2;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // FrameSystem
    void fixedStep(float dt) override;
    void sceneChanged() override;

    // One whole physics step (sync, simulate, write back, contacts), as fixedStep does.
    void step(float dt);
    // Only the simulation of the same world, without transform sync, write-back or contact
    // steps (benchmarks compare the two).
    void simulateOnly(float dt);
    void syncTransforms();

    PhysicsStats stats() const;

    // Component plumbing (called by the physics components themselves).
    void add(Rigidbody& body);
    void remove(Rigidbody& body);
    void add(Collider& collider);
    void remove(Collider& collider);
    void add(WheelCollider& wheel);
    void remove(WheelCollider& wheel);
    void add(Joint& joint);
    void remove(Joint& joint);
    // Something about this body or collider changed that needs its shape or flags rebuilt.
    void markDirty(Rigidbody& body);
    void markDirty(Collider& collider);

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace citydrive
