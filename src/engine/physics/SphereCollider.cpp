#include "engine/physics/SphereCollider.h"

namespace citydrive {

void SphereCollider::setCenter(const Vec3& c) {
    center = c;
    shapeChanged();
}

void SphereCollider::setRadius(float r) {
    radius = r;
    shapeChanged();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

} // namespace citydrive
