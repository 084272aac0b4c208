#pragma once
// A box: `size` full extents around `center` (object space; the object's scale applies).
#include "engine/physics/Collider.h"

namespace citydrive {

class BoxCollider : public Collider {
public:
    CITYDRIVE_COMPONENT(BoxCollider);
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};

    void setCenter(const Vec3& c);
    void setSize(const Vec3& s);
    ColliderShape shape() const override;

    static void describe(TypeBuilder<BoxCollider>& t);
};

} // namespace citydrive
