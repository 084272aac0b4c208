/*
 * Derives the camera pose from the bike in one pass: smoothed heading, rotation, backward ray from
 * the pivot, then position. The smoothing speed has to survive from frame to frame, so
 * smoothDampAngle() keeps it in a variable of the caller, and two angles must not share one.
 */
#include "game/vehicles/BikeCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/TypeBuilder.h"
#include "engine/physics/Physics.h"

namespace citydrive {

// Takes the short way round by moving the target to within 180 degrees of `current`. From 350 to
// 10, delta is -160, then 200, so the target becomes 370 and the turn is +20, not -340. The result
// can therefore leave 0..360.
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
    float delta = std::fmod(target - current + 180.0f, 360.0f);
    if (delta < 0) delta += 360.0f;
    target = current + delta - 180.0f;
    // A zero, negative or NaN step returns here, before the velocity is touched.
    if (!(dt > 0)) return current;
    const float omega = 2.0f / std::max(1e-4f, smoothTime);
    const float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 for positive x, so a long frame cannot blow
    // the step up. With smoothTime 0.3 and dt 0.02, x is 0.133 and k about 0.875.
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * k;
    return target + (change + temp) * k;
}

void BikeCamera::lateUpdate() {
    const GameObject* bike = target.get();
    if (!bike) return;
    const float dt = Time::deltaTime();
    const Transform& bt = bike->transform();
    Transform& cam = transform();
    // `Angle` serves twice: with 20 and a bike heading of 90, the camera settles at heading 110
    // and pitch 20.
    const float heading = smoothDampAngle(cam.eulerAngles().y, bt.eulerAngles().y + Angle, yVelocity, smooth, dt);
    // A pitch following the bike's is smoothed here as well but not applied: the pitch stays
    // at Angle.
    smoothDampAngle(cam.eulerAngles().x, bt.eulerAngles().x, xVelocity, smooth, dt);
    const Quat rotation = math::fromEuler(Vec3(Angle, heading, 0));
    const Vec3 direction = rotation * Vec3(0, 0, -1);
    const Vec3 pivot = bt.position() + Vec3(0, height, 0);
    float d = distance;
    RaycastHit hit;
    if (lineOfSightMask != 0 && Physics::raycast(pivot, direction, distance, lineOfSightMask, hit)) d = hit.distance;
    cam.setPositionAndRotation(pivot + direction * d, rotation);
}

void BikeCamera::describe(TypeBuilder<BikeCamera>& t) {
    using T = BikeCamera;
    t.field("target", &T::target)
        .field("BikerMan", &T::BikerMan)
        .field("smooth", &T::smooth)
        .field("distance", &T::distance)
        .field("height", &T::height)
        .field("Angle", &T::Angle)
        .field("yVelocity", &T::yVelocity)
        .field("xVelocity", &T::xVelocity)
        .field("lineOfSightMask", &T::lineOfSightMask);
}

} // namespace citydrive
