/*
 * Moves a camera rig after a target: the rig stands at the target's feet and carries the heading,
 * its child pivot carries height and pitch, and the camera two levels below the pivot sits back
 * along the view. Both snap() and lateUpdate() go through place(), the first jumping, the second
 * smoothing from the heading, turn velocity and target position kept between calls.
 */
#include "game/characters/CharacterFollowCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/TypeBuilder.h"
#include "engine/physics/Rigidbody.h"

namespace citydrive {
namespace {
// Walking slower than this (m/s) leaves the camera's heading where it is: a character turning
// on the spot is looked at, not chased round.
constexpr float kFollowHeadingSpeed = 0.6f;

// Brings an angle into [-180, 180): 190 becomes -170. fmod keeps the sign of its input, hence the
// added 360: -190 gives -10, then 350, then 170.
float wrap180(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0) a += 360.0f;
    return a - 180.0f;
}

// The critically damped step towards a target angle (degrees), keeping a velocity.
float smoothAngle(float current, float target, float& velocity, float smoothTime, float dt) {
    // Puts the target on the shorter way round: from 350 to 10 the difference wraps to 20, so the
    // step aims at 370.
    const float t = current + wrap180(target - current);
    const float omega = 2.0f / std::max(1e-4f, smoothTime);
    const float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1, so a long frame cannot make the step blow
    // up.
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - t;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * k;
    return t + (change + temp) * k;
}

float yawOf(const Vec3& forward) {
    return std::atan2(forward.x, forward.z) * math::kRad2Deg;
}
} // namespace

void CharacterFollowCamera::onEnable() { snap(); }

void CharacterFollowCamera::snap() { place(0, true); }

void CharacterFollowCamera::lateUpdate() { place(Time::deltaTime(), false); }

void CharacterFollowCamera::place(float dt, bool instant) {
    const Transform* t = target.get();
    if (!t) return;
    const Vec3 feet = t->position();
    const Vec3 moved = feet - lastTargetPosition_;
    // Height is left out, so a fall does not count as walking; a dt of 0 gives speed 0 instead of
    // a division by zero.
    const float speed = dt > 0 ? glm::length(Vec3(moved.x, 0, moved.z)) / dt : 0.0f;
    lastTargetPosition_ = feet;
    const float wanted = yawOf(t->forward());
    if (instant) {
        heading_ = wanted;
        headingVelocity_ = 0;
    } else if (speed > kFollowHeadingSpeed) {
        heading_ = smoothAngle(heading_, wanted, headingVelocity_, headingSmoothTime, dt);
    } else {
        headingVelocity_ = 0;
    }
    Transform& rig = transform();
    Vec3 at = feet;
    // Closes dt / positionSmoothTime of the gap, a fifth for 0.02 over 0.1; the cap keeps a long
    // frame from overshooting.
    if (!instant && positionSmoothTime > 0) at = glm::mix(rig.position(), feet, std::min(1.0f, dt / positionSmoothTime));
    rig.setPositionAndRotation(at, math::fromEuler(Vec3(0, heading_, 0)));
    Transform* pivot = rig.child(0);
    if (!pivot) return;
    pivot->setLocalPosition(Vec3(0, height, 0));
    pivot->setLocalRotation(math::fromEuler(Vec3(pitch, 0, 0)));
    Transform* arm = pivot->child(0);
    Transform* cam = arm ? arm->child(0) : nullptr;
    if (!cam) return;
    // Read after the rig and pivot have moved, so the cast starts from this frame's position.
    const Vec3 from = pivot->position();
    const Vec3 back = pivot->rotation() * Vec3(0, 0, -1);
    float d = distance;
    const Rigidbody* own = t->gameObject().getComponent<Rigidbody>();
    RaycastHit hit;
    // A zero mask or a cast that meets nothing leaves the full distance.
    if (lineOfSightMask != 0 &&
        Physics::sphereCast(from, castRadius, back, distance, lineOfSightMask, hit, QueryTriggerInteraction::Ignore, own))
        d = std::max(minDistance, hit.distance);
    current_ = d;
    cam->setLocalPosition(Vec3(0, 0, -d));
    cam->setLocalRotation(math::identity());
}

void CharacterFollowCamera::describe(TypeBuilder<CharacterFollowCamera>& t) {
    using T = CharacterFollowCamera;
    t.field("target", &T::target)
        .field("distance", &T::distance)
        .field("height", &T::height)
        .field("pitch", &T::pitch)
        .field("headingSmoothTime", &T::headingSmoothTime)
        .field("positionSmoothTime", &T::positionSmoothTime)
        .field("castRadius", &T::castRadius)
        .field("minDistance", &T::minDistance)
        .field("lineOfSightMask", &T::lineOfSightMask);
}

} // namespace citydrive
