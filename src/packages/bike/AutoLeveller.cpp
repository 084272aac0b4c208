#include "packages/bike/AutoLeveller.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/TypeBuilder.h"
#include "engine/physics/Rigidbody.h"
#include "packages/bike/BikeController.h"

namespace citydrive {

void AutoLeveller::awake() {
    if (!controller) controller = getComponent<BikeController>();
}

void AutoLeveller::fixedUpdate() {
    Rigidbody* rb = getComponent<Rigidbody>();
    if (!rb || rb->isKinematic) return;
    BikeController* bike = controller.get();
    if (bike && bike->crashed) return;
    const bool riding = bike && bike->isActiveAndEnabled();
    const bool grounded = bike ? bike->isGrounded() : true;
    // On the ground a riding controller balances the bike itself.
    if (riding && grounded) return;

    const float dt = Time::fixedDeltaTime();
    const Vec3 up = transform().up();
    const Vec3 worldUp(0, 1, 0);
    const Vec3 omega = rb->angularVelocity();
    // The rotation that would bring the bike's up axis back to the vertical, as an axis times
    // angle; the roll part always, the pitch part only in the air.
    const Vec3 axis = glm::cross(up, worldUp);
    const float s = glm::length(axis);
    Vec3 error(0);
    if (s > 1e-6f) error = axis / s * std::atan2(s, glm::dot(up, worldUp));
    const Vec3 fwd = transform().forward();
    if (grounded || !levelPitchInAir) {
        // Only the roll about the forward axis.
        error = fwd * glm::dot(error, fwd);
    }
    Vec3 rate = omega;
    if (grounded || !levelPitchInAir) rate = fwd * glm::dot(omega, fwd);
    else rate -= worldUp * glm::dot(omega, worldUp); // leave the heading alone
    rb->setAngularVelocity(omega + (error * stiffness - rate * damping) * dt);
}

void AutoLeveller::describe(TypeBuilder<AutoLeveller>& t) {
    t.field("controller", &AutoLeveller::controller)
        .field("stiffness", &AutoLeveller::stiffness)
        .field("damping", &AutoLeveller::damping)
        .field("levelPitchInAir", &AutoLeveller::levelPitchInAir);
}

} // namespace citydrive
