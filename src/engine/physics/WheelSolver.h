#pragma once
// Inside the physics module: the suspension and tyre model of WheelColliders, one body at a
// time, every sub-step. It sees the body and the ground only through the two interfaces
// below, which the world implements on the simulation.
#include <vector>

#include "engine/Math.h"

namespace citydrive {
class Collider;
class WheelCollider;
} // namespace citydrive

namespace citydrive::physics_detail {

struct WheelProxy;

class WheelBody {
public:
    virtual ~WheelBody() = default;
    virtual Vec3 position() const = 0;      // centre of mass, world
    virtual Quat rotation() const = 0;
    virtual float inverseMass() const = 0;
    virtual Vec3 velocityAt(const Vec3& worldPoint) const = 0;
    virtual Vec3 inverseInertia(const Vec3& worldVector) const = 0;  // I^-1 v, world space
    virtual void applyImpulse(const Vec3& impulse, const Vec3& worldPoint) = 0;
};

struct WheelGround {
    bool hit = false;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};
    float distance = 0;
    Collider* collider = nullptr;
    WheelBody* body = nullptr;  // a dynamic body under the wheel (gets the reaction), or null
    Vec3 velocity{0, 0, 0};     // of the ground at the point (moving platforms, other bodies)
};

class WheelRays {
public:
    virtual ~WheelRays() = default;
    virtual WheelGround cast(const Vec3& from, const Vec3& to, int layerMask) = 0;
};

struct WheelSolver {
    static constexpr int kIterations = 3;
    // Suspension, then tyre friction (grip held up to friction x load, shared between
    // driving/braking and cornering), then the wheels' spin.
    static void step(WheelBody& body, const std::vector<WheelProxy*>& wheels, WheelRays& rays, float h);
    // Wheel pose only (a body that is asleep or kinematic).
    static void pose(WheelBody& body, const std::vector<WheelProxy*>& wheels);
};

} // namespace citydrive::physics_detail
