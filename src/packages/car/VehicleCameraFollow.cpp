/*
 * Computes a chase camera's pose each late update in two eased stages: first the heading, then the
 * offset that heading asks for. The wall test shortens only the final position, never the stored
 * offset. A cleared placed_ flag makes the next update skip the easing, which is how enabling and
 * retargeting jump.
 */
#include "packages/car/VehicleCameraFollow.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TypeBuilder.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>

namespace citydrive {
namespace {
constexpr float kWallMargin = 0.2f; // m kept between the camera and a wall in the way

// Shortest signed turn from `from` to `to`, degrees in (-180, 180].
float deltaAngle(float from, float to) {
    // From 350 to 10 degrees the remainder is -340, which becomes +20, so the camera takes the
    // short way round.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

// The exponential form makes the easing independent of frame rate: about 63 % of the gap closes in
// smoothTime, however many frames that takes.
float follow(float dt, float smoothTime) { return smoothTime <= 0 ? 1.0f : 1.0f - std::exp(-dt / smoothTime); }
} // namespace

void VehicleCameraFollow::setTarget(Transform* t) {
    target = t;
    lastTarget_ = t;
    placed_ = false;
}

void VehicleCameraFollow::snap() {
    if (!target) return;
    place(0, true);
    placed_ = true;
}

void VehicleCameraFollow::onEnable() { placed_ = false; }

void VehicleCameraFollow::lateUpdate() {
    Transform* t = target.get();
    if (!t) return;
    // `target` is public and can change without setTarget, so the change is detected here.
    // lastTarget_ is only compared, never dereferenced.
    if (t != lastTarget_) {
        lastTarget_ = t;
        placed_ = false;
    }
    place(Time::deltaTime(), !placed_);
    placed_ = true;
}

float VehicleCameraFollow::wantedHeading() const {
    const Transform& t = *target;
    Vec3 dir = t.forward();
    if (const Rigidbody* rb = t.gameObject().getComponentInParent<Rigidbody>()) {
        Vec3 v = rb->velocity();
        v.y = 0;
        // Going forwards fast enough, look where the car goes (a slide shows its side).
        if (glm::length(v) > velocityHeadingSpeed && glm::dot(v, dir) > 0) dir = v;
    }
    // Only the ratio of x to z matters, so the velocity needs no normalizing. Heading 0 looks
    // along +z.
    return std::atan2(dir.x, dir.z) * math::kRad2Deg;
}

void VehicleCameraFollow::place(float dt, bool instant) {
    const Transform& t = *target;
    const float wanted = wantedHeading();
    heading_ = instant ? wanted : heading_ + deltaAngle(heading_, wanted) * follow(dt, headingSmoothTime);

    const float h = heading_ * math::kDeg2Rad;
    const Vec3 back(-std::sin(h), 0, -std::cos(h));
    const Vec3 wantedOffset = back * distance + Vec3(0, height, 0);
    offset_ = instant ? wantedOffset : offset_ + (wantedOffset - offset_) * follow(dt, positionSmoothTime);

    const Vec3 pivot = t.position() + Vec3(0, lookAtHeight, 0);
    Vec3 pos = t.position() + offset_;
    if (lineOfSightMask != 0) {
        const Vec3 ray = pos - pivot;
        const float len = glm::length(ray);
        const Rigidbody* own = t.gameObject().getComponentInParent<Rigidbody>();
        // A near-zero ray has no direction, and dividing by its length below would fail.
        if (len > 1e-3f)
            for (const RaycastHit& hit : Physics::raycastAll(pivot, ray, len, lineOfSightMask)) {
                // The car's own colliders would otherwise block the view. Stopping at the first
                // other hit relies on the hits being ordered nearest first.
                if (own && hit.rigidbody == own) continue;
                // A wall 3 m from the pivot puts the camera at 2.8 m; one closer than the margin
                // puts it on the pivot.
                pos = pivot + ray / len * std::max(0.0f, hit.distance - kWallMargin);
                break;
            }
    }
    transform().setPosition(pos);
    transform().lookAt(pivot);
}

void VehicleCameraFollow::describe(TypeBuilder<VehicleCameraFollow>& t) {
    t.field("target", &VehicleCameraFollow::target)
        .field("distance", &VehicleCameraFollow::distance)
        .field("height", &VehicleCameraFollow::height)
        .field("lookAtHeight", &VehicleCameraFollow::lookAtHeight)
        .field("positionSmoothTime", &VehicleCameraFollow::positionSmoothTime)
        .field("headingSmoothTime", &VehicleCameraFollow::headingSmoothTime)
        .field("velocityHeadingSpeed", &VehicleCameraFollow::velocityHeadingSpeed)
        .field("lineOfSightMask", &VehicleCameraFollow::lineOfSightMask)
        .op("Snap", &VehicleCameraFollow::snap);
}

} // namespace citydrive
