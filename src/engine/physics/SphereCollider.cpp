/*
 * Setters store the value and then call shapeChanged(); writing a field directly skips that call.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/TypeBuilder.h"

namespace citydrive {

void SphereCollider::setCenter(const Vec3& c) {
    center = c;
    shapeChanged();
}

void SphereCollider::setRadius(float r) {
    radius = r;
    shapeChanged();
}

// Values are left unscaled, because ShapeBuilder::build() applies the object's scale to centre and
// radius.
ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
    describeBase(t);
    t.field("center", &SphereCollider::center).field("radius", &SphereCollider::radius);
}

} // namespace citydrive
