#pragma once
// A capsule along `direction` (0 X, 1 Y, 2 Z) of total `height` (caps included) and `radius`,
// around `center`. Characters stand on Y capsules.
#include "engine/physics/Collider.h"

namespace citydrive {

class CapsuleCollider : public Collider {
public:
    CITYDRIVE_COMPONENT(CapsuleCollider);
    Vec3 center{0, 0, 0};
    float radius = 0.5f;
    float height = 2;
    int direction = 1;

    void setCenter(const Vec3& c);
    void setRadius(float r);
    void setHeight(float h);
    ColliderShape shape() const override;

    static void describe(TypeBuilder<CapsuleCollider>& t);
};

} // namespace citydrive
