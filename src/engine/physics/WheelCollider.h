#pragma once
// A wheel on a rigid body (the nearest one on its object or above): a suspension ray cast down
// the object's up axis from the wheel's mount point (the object's position plus `center`), a
// spring and damper, and a tyre. The wheel hangs at most `suspensionDistance` below the mount;
// its ray never hits triggers (checkpoints, coins) nor its own body. It runs every physics
// sub-step. The wheel is not a collision shape: give the body a collider for its chassis.
//
// Tyre model: grip holds the contact patch (no creep at rest, no jitter) up to
// friction x load; beyond that the tyre slides and its grip follows the friction curve by slip.
// Slip values: forwardSlip = (contact speed - rim speed) / max(|contact speed|, |rim speed|, 1)
// (wheel spin < 0, locked braking > 0); sidewaysSlip = sideways / max(|forward| speed, 1) of the
// contact patch before the tyre acts (about tan of the slip angle).
//
// Fields (scene names): center, radius, mass, suspensionDistance, spring, damper,
// forceAppPointDistance, forwardFriction, sidewaysFriction, layerMask, rollingResistance;
// driven in code:
// motorTorque, brakeTorque, steerAngle (degrees about the up axis, positive turns right).
#include "engine/Component.h"
#include "engine/FieldCodec.h"
#include "engine/Math.h"

namespace citydrive {

class Collider;
class Rigidbody;

namespace physics_detail {
struct WheelProxy;
struct WheelSolver;
} // namespace physics_detail

// Grip by slip: full `extremumValue` up to `extremumSlip`, falling linearly to
// `asymptoteValue` at `asymptoteSlip` and staying there; all times `stiffness`.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.75f;
    float stiffness = 1.0f;

    float evaluate(float slip) const;

    static void describe(StructBuilder<WheelFrictionCurve>& s) {
        s.field("extremumSlip", &WheelFrictionCurve::extremumSlip)
            .field("extremumValue", &WheelFrictionCurve::extremumValue)
            .field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip)
            .field("asymptoteValue", &WheelFrictionCurve::asymptoteValue)
            .field("stiffness", &WheelFrictionCurve::stiffness);
    }
};

struct WheelHit {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};
    Vec3 forwardDir{0, 0, 1};
    Vec3 sidewaysDir{1, 0, 0};
    float force = 0;          // suspension force, N
    float forwardSlip = 0;
    float sidewaysSlip = 0;
    Collider* collider = nullptr;
};

class WheelCollider : public Component {
public:
    CITYDRIVE_COMPONENT(WheelCollider);
    Vec3 center{0, 0, 0};
    float radius = 0.35f;
    float mass = 20;
    float suspensionDistance = 0.2f;
    float spring = 35000;        // N/m, zero force at full extension
    float damper = 4500;         // N s/m
    // Height above the contact point at which the tyre's forces act; raising it towards the
    // centre of mass makes the body roll less in turns.
    float forceAppPointDistance = 0;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction{0.25f, 1.0f, 0.6f, 0.7f, 1.0f};
    int layerMask = -1;          // what the suspension ray can stand on
    float rollingResistance = 0.015f; // of the load, opposing rolling (holds a car still)

    // Driven in code.
    float motorTorque = 0;       // N m, positive drives forwards
    float brakeTorque = 0;       // N m, >= 0
    float steerAngle = 0;        // degrees

    WheelCollider();
    ~WheelCollider() override;

    bool isGrounded() const;
    // The contact of the last sub-step; false when in the air.
    bool getGroundHit(WheelHit& hit) const;
    // Wheel centre and rotation (steer and spin included) in world space, for the wheel model.
    void getWorldPose(Vec3& position, Quat& rotation) const;
    float rpm() const;
    // Suspension compression in metres (0 fully extended ... suspensionDistance).
    float compression() const;
    Rigidbody* attachedRigidbody() const;

    static void describe(TypeBuilder<WheelCollider>& t);

    // Module plumbing.
    physics_detail::WheelProxy* proxy() const { return proxy_; }
    void setProxy(physics_detail::WheelProxy* p) { proxy_ = p; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend struct physics_detail::WheelSolver;
    physics_detail::WheelProxy* proxy_ = nullptr;

    // Simulation state (world space), updated every sub-step.
    bool grounded_ = false;
    WheelHit hit_;
    float compression_ = 0;
    float angularVelocity_ = 0;  // rad/s about the axle, positive rolling forwards
    float spinAngle_ = 0;        // radians, for the pose
    float spinExcess_ = 0;       // rad/s of wheel spin beyond rolling
    Vec3 mountWorld_{0, 0, 0};
    Vec3 upWorld_{0, 1, 0};
    Quat bodyRotation_{1, 0, 0, 0};
};

} // namespace citydrive
