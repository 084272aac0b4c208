/*
 * The component side of a wheel: it joins the physics world while enabled and hands out what
 * WheelSolver computes. Settings such as motorTorque and steerAngle are read by the solver in each
 * sub-step, which writes contact, compression and spin back into the private fields. A null proxy_
 * means the wheel is not simulated, and it then reports no ground contact.
 */
#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/TypeBuilder.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace citydrive {

float WheelFrictionCurve::evaluate(float slip) const {
    slip = std::abs(slip);
    float v;
    if (slip <= extremumSlip) {
        // Without a ramp between the two slips, grip drops straight to asymptoteValue, so the
        // division below has a positive divisor. With the default curve, slip 0.6 gives t = 0.5
        // and a grip of 0.875.
        v = extremumValue;
    } else if (slip >= asymptoteSlip || asymptoteSlip <= extremumSlip) {
        v = asymptoteValue;
    } else {
        const float t = (slip - extremumSlip) / (asymptoteSlip - extremumSlip);
        v = extremumValue + (asymptoteValue - extremumValue) * t;
    }
    // The solver clamps impulses between minus and plus this grip times load, so a negative value
    // would invert those bounds.
    return std::max(0.0f, v * stiffness);
}

WheelCollider::WheelCollider() = default;
WheelCollider::~WheelCollider() = default;

// Contact state starts afresh, while spin speed and angle carry over from before the wheel was
// disabled.
void WheelCollider::onEnable() {
    grounded_ = false;
    compression_ = 0;
    Physics::world().add(*this);
}

void WheelCollider::onDisable() {
    if (proxy_) Physics::world().remove(*this);
    grounded_ = false;
    // Also drops the collider pointer held by the last contact.
    hit_ = WheelHit{};
}

bool WheelCollider::isGrounded() const { return proxy_ && grounded_; }

bool WheelCollider::getGroundHit(WheelHit& hit) const {
    if (!isGrounded()) return false;
    hit = hit_;
    return true;
}

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
    // From the transform as it is now (the body's pose after the last step), so the wheel
    // model sits exactly under the drawn body; hanging fully extended when not simulated.
    const Transform& t = transform();
    // With 0.2 m of suspension and 0.05 m compressed, the wheel centre sits 0.15 m below the
    // mount.
    const float travel = std::max(0.0f, suspensionDistance) - (proxy_ ? compression_ : 0.0f);
    position = t.transformPoint(center) - t.up() * travel;
    // The rightmost turn applies first: spin about the axle, then steer about the body's up axis.
    // Swapped, the steering axis would roll round with the wheel.
    rotation = t.rotation() * glm::angleAxis(steerAngle * math::kDeg2Rad, Vec3(0, 1, 0)) *
               glm::angleAxis(spinAngle_, Vec3(1, 0, 0));
}

float WheelCollider::rpm() const { return angularVelocity_ * 60.0f / 6.2831853f; }

float WheelCollider::compression() const { return compression_; }

// Bodies without a proxy are passed over, so a simulated one further up can be returned; null if
// there is none.
Rigidbody* WheelCollider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().getComponent<Rigidbody>(); rb && rb->proxy()) return rb;
    return nullptr;
}

void WheelCollider::describe(TypeBuilder<WheelCollider>& t) {
    t.field("center", &WheelCollider::center)
        .field("radius", &WheelCollider::radius)
        .field("mass", &WheelCollider::mass)
        .field("suspensionDistance", &WheelCollider::suspensionDistance)
        .field("spring", &WheelCollider::spring)
        .field("damper", &WheelCollider::damper)
        .field("forceAppPointDistance", &WheelCollider::forceAppPointDistance)
        .field("forwardFriction", &WheelCollider::forwardFriction)
        .field("sidewaysFriction", &WheelCollider::sidewaysFriction)
        .field("layerMask", &WheelCollider::layerMask)
        .field("rollingResistance", &WheelCollider::rollingResistance)
        .field("motorTorque", &WheelCollider::motorTorque)
        .field("brakeTorque", &WheelCollider::brakeTorque)
        .field("steerAngle", &WheelCollider::steerAngle);
}

} // namespace citydrive
