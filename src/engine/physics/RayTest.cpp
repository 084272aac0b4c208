/*
 * Casts one ray at the Bullet world and reports hits through the caller's callback. rayTest()
 * builds a RayWalk and hands it to the broadphase, which calls process() for objects whose bounds
 * the ray may cross. Boxes and spheres are solved in their own local frame by rayEntersBox() and
 * rayEntersSphere(), and other shapes go to Bullet. The callback's closest-hit fraction is the
 * shared state: it is read before each test, so a callback that lowers it prunes later objects.
 */
#include "engine/physics/RayTest.h"

#include <cmath>
#include <utility>

namespace citydrive::physics_detail {

bool rayEntersBox(const btVector3& from, const btVector3& to, const btVector3& half, btScalar& fraction,
                  btVector3& normal) {
    const btVector3 d = to - from;
    // The ray is inside the box while t lies in [enter, leave], which starts as the whole segment
    // 0..1. With half extents 1, a ray from x = -3 to x = 1 has d = 4, t0 = 0.5 and t1 = 1, so it
    // enters at 0.5 with normal -x.
    btScalar enter = 0, leave = 1;
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < btScalar(1e-12)) {
            // Parallel to this pair of faces: inside the slab or a miss.
            if (from[i] < -half[i] || from[i] > half[i]) return false;
            continue;
        }
        btScalar t0 = (-half[i] - from[i]) / d[i], t1 = (half[i] - from[i]) / d[i];
        btScalar s = -1; // travelling up the axis, it comes in through the lower face
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        // Strictly greater, so a start lying on a face (t0 = 0) sets no axis and ends as no hit.
        if (t0 > enter) {
            enter = t0;
            axis = i;
            side = s;
        }
        if (t1 < leave) leave = t1;
        // One slab is left before another is entered. This also drops boxes behind the start
        // (leave < 0) and beyond the end (enter > 1).
        if (enter > leave) return false;
    }
    if (axis < 0) return false; // starts inside (or on) the box
    fraction = enter;
    normal.setZero();
    normal[axis] = side;
    return true;
}

bool rayEntersSphere(const btVector3& from, const btVector3& to, btScalar radius, btScalar& fraction, btVector3& normal) {
    const btVector3 d = to - from;
    const btScalar a = d.length2();
    const btScalar c = from.length2() - radius * radius;
    if (c <= 0 || !(a > 0)) return false; // starts inside (or on) the sphere
    const btScalar b = from.dot(d);
    if (b >= 0) return false; // heading away
    // Solves a*t^2 + 2*b*t + c = 0, where the halved b cancels the usual 4 and 2. From x = -3 to 1
    // with radius 1: a = 16, b = -12, c = 8, disc = 16, t = (12 - 4) / 16 = 0.5.
    const btScalar disc = b * b - a * c;
    if (disc < 0) return false;
    const btScalar t = (-b - std::sqrt(disc)) / a;
    if (t > 1) return false;
    fraction = t;
    normal = (from + d * t) / radius;
    return true;
}

namespace {

// Bullet's broadphase walk of a ray, with the per-object test chosen by shape.
class RayWalk final : public btBroadphaseRayCallback {
public:
    RayWalk(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb)
        : from_(from), to_(to), cb_(cb) {
        fromPose_.setIdentity();
        fromPose_.setOrigin(from);
        toPose_.setIdentity();
        toPose_.setOrigin(to);
        const btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // dir has unit length, so this is the ray's length, the limit of the broadphase walk.
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (cb_.m_closestHitFraction == btScalar(0)) return false; // nothing can be nearer
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!cb_.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
        const btCollisionShape* shape = object->getCollisionShape();
        const int type = shape->getShapeType();
        if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE) {
            btCollisionWorld::rayTestSingle(fromPose_, toPose_, const_cast<btCollisionObject*>(object), shape,
                                 object->getWorldTransform(), cb_);
            return true;
        }
        const btTransform& pose = object->getWorldTransform();
        const btTransform toLocal = pose.inverse();
        // A rigid transform keeps ratios along the ray, so the local fraction is also the world
        // fraction.
        const btVector3 a = toLocal * from_, b = toLocal * to_;
        btScalar fraction = 1;
        btVector3 normal;
        const bool hit = type == BOX_SHAPE_PROXYTYPE
                             ? rayEntersBox(a, b, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), fraction,
                                            normal)
                             : rayEntersSphere(a, b, static_cast<const btSphereShape*>(shape)->getRadius(), fraction, normal);
        if (!hit || !(fraction < cb_.m_closestHitFraction)) return true;
        // Normals are only rotated, never translated; the `true` below tells the callback this one
        // is already in world space.
        btCollisionWorld::LocalRayResult result(object, nullptr, pose.getBasis() * normal, fraction);
        cb_.addSingleResult(result, true);
        return true;
    }

private:
    btVector3 from_, to_;
    btTransform fromPose_, toPose_;
    btCollisionWorld::RayResultCallback& cb_;
};

} // namespace

void rayTest(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& cb) {
    RayWalk walk(from, to, cb);
    const_cast<btCollisionWorld&>(world).getBroadphase()->rayTest(from, to, walk);
}

} // namespace citydrive::physics_detail
