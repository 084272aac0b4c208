// The scene queries of Physics: ray casts, sphere casts and sphere overlaps.
#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RayTest.h"
#include "engine/physics/Rigidbody.h"

namespace citydrive {

using namespace physics_detail;

namespace {

// Longest ray or sweep we trace (an "infinite" one stops here): far beyond any city.
constexpr float kMaxQueryDistance = 1e5f;

// Filters in two passes. The callbacks' needsCollision() asks about the whole Bullet object before
// its shape is tested, and addSingleResult() asks about the one collider that was hit. The layer
// has to wait for the second pass, because the colliders in one compound can sit on game objects
// of different layers.
struct QueryFilter {
    int layerMask = layers::kDefaultRaycastLayers;
    bool triggers = false;
    // A body the query passes through untested (a character probing from inside itself).
    const physics_detail::BodyProxy* skip = nullptr;

    // Per Bullet object: triggers (no contact response) only when asked for, and never a
    // body without solid colliders. The layer is checked per collider once the hit is known.
    bool accepts(const btCollisionObject* obj) const {
        const auto* tag = static_cast<const ObjectTag*>(obj->getUserPointer());
        if (!tag) return false;
        if (skip && tag->body == skip) return false;
        // children holds only the solids that were built, so a body resting on its placeholder
        // shape has none and is passed over.
        if (tag->body) return !tag->body->children.empty();
        if (tag->figure) return triggers; // a posed figure's triggers
        return tag->collider && (triggers || !tag->collider->trigger);
    }
    // Accepts null and refuses it, so callers can hand over the result of colliderOf() unchecked.
    // The layer is read from the game object at query time, not from the proxy's as-built copy.
    bool accepts(const ColliderProxy* c) const {
        return c && (layerMask & layerGroup(c->collider->gameObject().layer())) != 0 && (triggers || !c->trigger);
    }
};

// For a compound hit Bullet puts the child's index in m_triangleIndex and sets m_shapePart to -1.
// A mesh hit carries its real part number there, so its triangle index is not mistaken for a child
// index. No info at all also gives -1.
int childIndexOf(const btCollisionWorld::LocalShapeInfo* info) {
    return info && info->m_shapePart == -1 ? info->m_triangleIndex : -1;
}

// Gives an index only for an object that stands for a single collider built from a triangle mesh.
// A hit on a rigid body's object gives -1, since its tag has no collider.
int triangleOf(const btCollisionObject* obj, const btCollisionWorld::LocalShapeInfo* info) {
    const auto* tag = static_cast<const ObjectTag*>(obj->getUserPointer());
    if (!info || !tag || !tag->collider) return -1;
    return tag->collider->shape.mesh ? info->m_triangleIndex : -1;
}

// A zero normal cannot be normalized and is replaced by straight up. The rigidbody stays null for
// a collider that belongs to no body.
RaycastHit makeHit(ColliderProxy* c, const btVector3& point, const btVector3& normal, float distance, int triangle) {
    RaycastHit h;
    h.point = fromBt(point);
    h.normal = normal.length2() > 0 ? fromBt(normal.normalized()) : Vec3(0, 1, 0);
    h.distance = distance;
    h.collider = c->collider;
    h.rigidbody = c->body ? c->body->rigidbody : nullptr;
    h.triangleIndex = triangle;
    return h;
}

// Works in two modes. With all_ false each accepted hit shortens the ray and lands in best; with
// all_ true the ray keeps its full length and hits gathers one entry per collider. from_ and to_
// are not set by the constructor, so they must be filled in before the trace, as castRay() does.
struct RayCallback : btCollisionWorld::RayResultCallback {
    RayCallback(QueryFilter f, bool all) : f_(f), all_(all) {
        // Triangles met from behind are not reported, so a ray starting behind a one-sided surface
        // passes out through it.
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return f_.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderProxy* c = colliderOf(r.m_collisionObject, childIndexOf(r.m_localShapeInfo));
        // Returning the unchanged fraction leaves the ray at its current length, so a collider on
        // an unwanted layer does not hide one behind it.
        if (!f_.accepts(c)) return m_closestHitFraction;
        const btVector3 normal =
            normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const float length = (to_ - from_).length();
        // The fraction runs from 0 to 1 along the ray: 0.25 on a 40 m ray is a hit at 10 m.
        RaycastHit h = makeHit(c, from_.lerp(to_, r.m_hitFraction), normal, r.m_hitFraction * length,
                               triangleOf(r.m_collisionObject, r.m_localShapeInfo));
        if (all_) {
            // One hit per collider (the nearest), as a mesh can be crossed twice.
            auto it = std::find_if(hits.begin(), hits.end(), [&](const RaycastHit& x) { return x.collider == h.collider; });
            if (it == hits.end()) hits.push_back(h);
            else if (h.distance < it->distance) *it = h;
            m_collisionObject = r.m_collisionObject;
            // m_closestHitFraction is never lowered in this mode; lowering it would cut off the
            // colliders farther along.
            return m_closestHitFraction;
        }
        // Overwrites without comparing distances, relying on hits being reported only when they
        // are nearer than m_closestHitFraction.
        best = h;
        found = true;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        return r.m_hitFraction;
    }
    btVector3 from_, to_;
    QueryFilter f_;
    bool all_;
    std::vector<RaycastHit> hits; // every collider's nearest (all_)
    RaycastHit best;              // the nearest (!all_)
    bool found = false;
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, QueryFilter f) : from_(from), to_(to), f_(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return f_.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        ColliderProxy* c = colliderOf(r.m_hitCollisionObject, childIndexOf(r.m_localShapeInfo));
        if (!f_.accepts(c)) return m_closestHitFraction;
        const btVector3 normal = normalInWorldSpace
                                     ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Despite its name, m_hitPointLocal is in world space for sweeps. The distance is how far
        // the sphere's centre travels, not how far away the touched point is: a sphere of radius
        // 0.5 sent straight at a wall 10 m off reports 9.5.
        hit = makeHit(c, r.m_hitPointLocal, normal, r.m_hitFraction * (to_ - from_).length(),
                      triangleOf(r.m_hitCollisionObject, r.m_localShapeInfo));
        found = true;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
    btVector3 from_, to_;
    QueryFilter f_;
    bool found = false;
    RaycastHit hit;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject* probe, QueryFilter f) : probe_(probe), f_(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return f_.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet may pass the probe as either of the two objects, so the other one is picked by
        // comparing pointers.
        const bool otherIs1 = w0->getCollisionObject() == probe_;
        ColliderProxy* c = otherIs1 ? colliderOf(w1->getCollisionObject(), index1) : colliderOf(w0->getCollisionObject(), index0);
        (void)cp;
        // One collider can report several contact points, hence the search before adding. A null
        // collider fails accepts() first, so it is not dereferenced.
        if (f_.accepts(c) && std::find(found.begin(), found.end(), c->collider) == found.end()) found.push_back(c->collider);
        return 0;
    }
    const btCollisionObject* probe_;
    QueryFilter f_;
    std::vector<Collider*> found;
};

// Queries take the Bullet world from here so that flush() has run before they trace.
PhysicsWorld::Impl& readyWorld() {
    PhysicsWorld::Impl& impl = Physics::world().impl();
    impl.flush();
    return impl;
}

// Traces the ray into `cb`; false when the ray is degenerate.
bool castRay(const Vec3& origin, const Vec3& direction, float maxDistance, RayCallback& cb) {
    const float len = glm::length(direction);
    // The negated comparisons also reject NaN, which a plain "<= 0" would let through. An infinite
    // maxDistance passes and is capped below.
    if (!(len > 0) || !(maxDistance > 0) || !std::isfinite(len)) return false;
    const float dist = std::min(maxDistance, kMaxQueryDistance);
    cb.from_ = toBt(origin);
    // The direction need not be of unit length: (0, 0, 2) with a maxDistance of 10 still ends 10 m
    // along Z.
    cb.to_ = toBt(origin + direction / len * dist);
    rayTest(*readyWorld().world, cb.from_, cb.to_, cb);
    return true;
}

} // namespace

bool Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask, RaycastHit& hit,
                      QueryTriggerInteraction triggers) {
    RayCallback cb(QueryFilter{layerMask, triggers == QueryTriggerInteraction::Collide}, false);
    // On a miss the caller's hit is left as it was.
    if (!castRay(origin, direction, maxDistance, cb) || !cb.found) return false;
    hit = cb.best;
    return true;
}

bool Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

std::vector<RaycastHit> Physics::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return raycastAll(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

std::vector<RaycastHit> Physics::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers, const Rigidbody* ignore) {
    RayCallback cb(QueryFilter{layerMask, triggers == QueryTriggerInteraction::Collide, ignore ? ignore->proxy() : nullptr},
                   true);
    // The result can be ignored: a degenerate ray leaves hits empty, and so the returned list.
    castRay(origin, direction, maxDistance, cb);
    // Hits are stored in the order the colliders were first met, which need not be by distance.
    std::sort(cb.hits.begin(), cb.hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    // A member of a local is not moved out implicitly; without std::move the vector would be
    // copied.
    return std::move(cb.hits);
}

bool Physics::sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, int layerMask,
                         RaycastHit& hit, QueryTriggerInteraction triggers) {
    return sphereCast(origin, radius, direction, maxDistance, layerMask, hit, triggers, nullptr);
}

bool Physics::sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, int layerMask,
                         RaycastHit& hit, QueryTriggerInteraction triggers, const Rigidbody* ignore) {
    const float len = glm::length(direction);
    if (!(len > 0) || !(maxDistance > 0) || !(radius > 0) || !std::isfinite(len)) return false;
    const float dist = std::min(maxDistance, kMaxQueryDistance);
    const Vec3 dir = direction / len;
    const btTransform from(btQuaternion::getIdentity(), toBt(origin));
    const btTransform to(btQuaternion::getIdentity(), toBt(origin + dir * dist));
    btSphereShape sphere(radius);
    // With no body to ignore, skip stays null and the filter passes through nothing.
    SweepCallback cb(from.getOrigin(), to.getOrigin(),
                     QueryFilter{layerMask, triggers == QueryTriggerInteraction::Collide, ignore ? ignore->proxy() : nullptr});
    readyWorld().world->convexSweepTest(&sphere, from, to, cb);
    if (!cb.found) return false;
    hit = cb.hit;
    return true;
}

std::vector<Collider*> Physics::overlapSphere(const Vec3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    if (!(radius > 0)) return {};
    btSphereShape sphere(radius);
    // The probe lives on the stack and is never added to the world; contactTest() only needs it,
    // and the sphere it points to, during the call.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    OverlapCallback cb(&probe, QueryFilter{layerMask, triggers == QueryTriggerInteraction::Collide});
    readyWorld().world->contactTest(&probe, cb);
    // Colliders come in the order their contacts were found, not sorted by distance.
    return cb.found;
}

} // namespace citydrive
