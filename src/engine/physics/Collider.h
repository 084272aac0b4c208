#pragma once
// Base of the shape colliders (box, sphere, capsule, mesh). A collider belongs to the nearest
// rigid body on its object or above it (part of that body's compound shape); without one it is
// static scenery. A trigger collider is never solid: it only raises trigger steps, on its own
// object's components, on the other collider's and on the rigid bodies' objects.
//
// Fields (scene names): isTrigger, friction, bounciness (plus each shape's own). Layer masks of
// queries and the layer collision matrix use the object's layer. A collider that is disabled,
// deactivated or destroyed while touching delivers its exit steps at once.
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/TypeRegistry.h"

namespace citydrive {

class Rigidbody;
struct CollisionMesh;

namespace physics_detail {
struct ColliderProxy;
}

// What the physics world builds a shape from (object space of the collider's object,
// before the object's scale).
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};     // box: full extents
    float radius = 0.5f;    // sphere, capsule
    float height = 2;       // capsule: total height, end caps included
    int direction = 1;      // capsule axis: 0 X, 1 Y, 2 Z
    std::shared_ptr<const CollisionMesh> mesh;
    bool convex = false;    // mesh: use its convex hull (required on moving bodies)

    bool operator==(const ColliderShape&) const = default;
};

struct Bounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
};

class Collider : public Component {
public:
    bool isTrigger = false;
    float friction = 0.6f;
    float bounciness = 0;

    ~Collider() override;

    void setTrigger(bool trigger);
    // The rigid body this collider belongs to (nullptr for scenery).
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider, as the simulation has it.
    Bounds bounds() const;

    // The shape in the collider's object space; implemented by each collider kind.
    virtual ColliderShape shape() const = 0;

    // Module plumbing.
    physics_detail::ColliderProxy* proxy() const { return proxy_; }
    void setProxy(physics_detail::ColliderProxy* p) { proxy_ = p; }

    template <class T>
    static void describeBase(TypeBuilder<T>& t) {
        t.field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger))
            .field("friction", static_cast<float T::*>(&Collider::friction))
            .field("bounciness", static_cast<float T::*>(&Collider::bounciness));
    }

protected:
    void onEnable() override;
    void onDisable() override;
    // Tells the world the shape changed (size, radius...); called by the shape setters.
    void shapeChanged();

private:
    physics_detail::ColliderProxy* proxy_ = nullptr;
};

} // namespace citydrive
