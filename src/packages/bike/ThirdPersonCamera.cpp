/*
 * Follows a target from behind and above, easing towards its heading and place in the late frame
 * step. heading_ is the camera's own eased angle, from which the wanted position is worked out.
 * While placed_ is false the next late step jumps straight into place instead of easing.
 */
#include "packages/bike/ThirdPersonCamera.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/TypeBuilder.h"

namespace citydrive {

namespace {
float targetHeading(const Transform& t) {
    // Measured on the ground plane: 0 degrees faces +Z, 90 faces +X.
    const Vec3 f = t.forward();
    return std::atan2(f.x, f.z) * math::kRad2Deg;
}
// Share of the way to go in `dt` for an easing of `smoothing` seconds (1 when 0).
float ease(float dt, float smoothing) { return smoothing > 0 ? 1 - std::exp(-dt / smoothing) : 1.0f; }
} // namespace

void ThirdPersonCamera::setTarget(Transform* t) {
    target = t;
    placed_ = false;
    // While inactive, the jump is left to the first late step after enabling.
    if (isActiveAndEnabled()) snap();
}

void ThirdPersonCamera::onEnable() { placed_ = false; }

// Needs a target, which its callers check first. A heading of 90 degrees puts the camera on the -X
// side of it.
Vec3 ThirdPersonCamera::desiredPosition() const {
    const float h = heading_ * math::kDeg2Rad;
    const Vec3 back(-std::sin(h), 0, -std::cos(h));
    return target->position() + back * distance + Vec3(0, height, 0);
}

void ThirdPersonCamera::snap() {
    if (!target) return;
    heading_ = targetHeading(*target);
    transform().setPosition(desiredPosition());
    transform().lookAt(target->position() + Vec3(0, lookAtHeight, 0));
    placed_ = true;
}

void ThirdPersonCamera::lateUpdate() {
    if (!target) return;
    if (!placed_) {
        snap();
        return;
    }
    const float dt = Time::deltaTime();
    float delta = std::fmod(targetHeading(*target) - heading_ + 540.0f, 360.0f) - 180.0f;
    heading_ += delta * ease(dt, rotationSmoothing);
    const Vec3 p = transform().position();
    // Comes after the heading update, which desiredPosition uses. The exponential share suits
    // uneven frames: 0.2 s of smoothing covers about 9.5% of the gap in 0.02 s.
    transform().setPosition(glm::mix(p, desiredPosition(), ease(dt, positionSmoothing)));
    // Aimed last, because the direction depends on where the camera now stands.
    transform().lookAt(target->position() + Vec3(0, lookAtHeight, 0));
}

void ThirdPersonCamera::describe(TypeBuilder<ThirdPersonCamera>& t) {
    t.field("target", &ThirdPersonCamera::target)
        .field("distance", &ThirdPersonCamera::distance)
        .field("height", &ThirdPersonCamera::height)
        .field("lookAtHeight", &ThirdPersonCamera::lookAtHeight)
        .field("positionSmoothing", &ThirdPersonCamera::positionSmoothing)
        .field("rotationSmoothing", &ThirdPersonCamera::rotationSmoothing)
        .op("SetTarget", &ThirdPersonCamera::SetTarget)
        .op("LookAt", &ThirdPersonCamera::LookAt);
}

} // namespace citydrive
