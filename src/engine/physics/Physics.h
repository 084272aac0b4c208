#pragma once
// The physics module's front door: installing the world into the frame loop, and the scene
// queries (ray casts, sphere casts, overlaps) that game code uses.
//
// Install once per process, before the first frame: Physics::install(). It adds the
// PhysicsWorld to FrameLoop; calling it again does nothing. Physics::world() installs too.
//
// Layer masks use the objects' layers (0..31): bit (1 << layer). Queries see the world as of
// the last physics step (plus colliders switched on since); call syncTransforms() first when
// objects were moved by code in the same frame and the query must see that.
#include <limits>
#include <vector>

#include "engine/Math.h"

namespace citydrive {

class Collider;
class GameObject;
class PhysicsWorld;
class Rigidbody;
class Transform;

// Whether a query reports trigger colliders (checkpoints, coins). Wheels never do.
enum class QueryTriggerInteraction { Ignore, Collide };

namespace layers {
constexpr int kDefault = 0;
constexpr int kIgnoreRaycast = 2;
constexpr int kAllLayers = -1;              // every bit set
constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycast);
constexpr int mask(int layer) { return static_cast<int>(1u << static_cast<unsigned>(layer & 31)); }
} // namespace layers

struct RaycastHit {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;   // the body the collider belongs to, if any
    int triangleIndex = -1;           // for mesh colliders

    GameObject* gameObject() const;   // of the collider
    Transform* transform() const;
};

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Creates the physics world and adds it to the frame loop, once per process.
    static void install();
    static bool installed();
    // The world (installs it on first use).
    static PhysicsWorld& world();

    // Closest hit along a ray from `origin` in `direction` (need not be normalised) within
    // `maxDistance`, against colliders whose object's layer is in `layerMask`.
    static bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask, RaycastHit& hit,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        int layerMask = layers::kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                              int layerMask = layers::kDefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // The same, passing through the colliders of `ignore` untested (a character probing the
    // ground from inside its own capsule).
    static std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                                              QueryTriggerInteraction triggers, const Rigidbody* ignore);
    // Sweeps a sphere of `radius` from `origin`; the hit distance is how far its centre travelled.
    static bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, int layerMask,
                           RaycastHit& hit, QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // The same, passing through the colliders of `ignore` untested (a character sweeping from
    // inside its own capsule).
    static bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, int layerMask,
                           RaycastHit& hit, QueryTriggerInteraction triggers, const Rigidbody* ignore);
    // Colliders touching or inside a sphere (each once).
    static std::vector<Collider*> overlapSphere(const Vec3& center, float radius,
                                                int layerMask = layers::kAllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    // World gravity (default (0, -9.81, 0)); reset by Engine::resetAll.
    static Vec3 gravity();
    static void setGravity(const Vec3& g);

    // Layer collision matrix: objects on these two layers pass through each other (no contacts,
    // no trigger or collision steps). Reset by Engine::resetAll.
    static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool getIgnoreLayerCollision(int layerA, int layerB);

    // Pushes transforms moved by code into the physics world now (the step does it anyway).
    static void syncTransforms();
};

} // namespace citydrive
