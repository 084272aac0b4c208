/*
 * Describes a box to the physics world by copying its fields into a fresh ColliderShape on
 * request. The setters also call shapeChanged(); assigning center or size directly gives no such
 * notice.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/TypeBuilder.h"

namespace citydrive {

void BoxCollider::setCenter(const Vec3& c) {
    center = c;
    shapeChanged();
}

void BoxCollider::setSize(const Vec3& s) {
    size = s;
    shapeChanged();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
    describeBase(t);
    t.field("center", &BoxCollider::center).field("size", &BoxCollider::size);
}

} // namespace citydrive
