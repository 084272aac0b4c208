/*
 * Describes a capsule to the physics world by copying its fields into a fresh ColliderShape on
 * request. The centre, radius and height setters also call shapeChanged().
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/TypeBuilder.h"

namespace citydrive {

void CapsuleCollider::setCenter(const Vec3& c) {
    center = c;
    shapeChanged();
}

void CapsuleCollider::setRadius(float r) {
    radius = r;
    shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    height = h;
    shapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    // There is no setter for direction, so assigning it does not by itself tell the world that the
    // shape changed.
    s.direction = direction;
    return s;
}

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
    describeBase(t);
    t.field("center", &CapsuleCollider::center)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

} // namespace citydrive
