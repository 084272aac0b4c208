#pragma once
// A sphere of `radius` around `center` (the largest axis of the object's scale applies).
#include "engine/physics/Collider.h"

namespace citydrive {

class SphereCollider : public Collider {
public:
    CITYDRIVE_COMPONENT(SphereCollider);
    Vec3 center{0, 0, 0};
    float radius = 0.5f;

    void setCenter(const Vec3& c);
    void setRadius(float r);
    ColliderShape shape() const override;

    static void describe(TypeBuilder<SphereCollider>& t);
};

} // namespace citydrive
