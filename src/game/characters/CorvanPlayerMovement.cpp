/*
 * Moves and turns a character straight through its transform, from two optional joysticks read
 * each update. Both sticks pass through cameraConversion, which needs the main camera's position
 * but not its rotation. Moving comes first, so the look direction is worked out from the new
 * position.
 */
#include "game/characters/CorvanPlayerMovement.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/TypeBuilder.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "game/characters/FixedJoystick.h"

namespace citydrive {
namespace {
Vec2 normalizedOrZero(const Vec2& v) {
    // The threshold keeps a near-zero vector from being divided by its tiny length.
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    return len > 1e-6f ? v / len : Vec2(0, 0);
}

// The signed angle in degrees from a to b (counter-clockwise positive).
float signedAngle(const Vec2& a, const Vec2& b) {
    // atan2 of cross and dot product needs no unit vectors and keeps the sign.
    return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y) * math::kRad2Deg;
}
} // namespace

Vec2 CorvanPlayerMovement::RotateVector(const Vec2& v, float angle) {
    const float a = angle * 0.017453292f;
    return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}

Vec2 CorvanPlayerMovement::cameraConversion(const Vec2& stick) const {
    const Vec2 j = normalizedOrZero(stick);
    const Camera* cam = Camera::main();
    if (!cam || j == Vec2(0, 0)) return j;
    const Vec3 me = transform().position();
    const Vec3 c = cam->transform().position();
    const Vec2 f = normalizedOrZero(Vec2(me.x - c.x, me.z - c.z));
    // A camera straight above the character has no direction on the ground: the stick as it is.
    if (f == Vec2(0, 0)) return j;
    // With the camera on the character's -x side, f is (1, 0) and a is 90; turning stick (0, 1) by
    // -90 gives (1, 0), away from the camera.
    const float a = signedAngle(f, Vec2(0, 1));
    return RotateVector(j, -a);
}

void CorvanPlayerMovement::update() {
    const FixedJoystick* moveStick = moveJoystick.get();
    const FixedJoystick* lookStick = lookJoystick.get();
    if (moveStick) {
        // The length is dropped: stick values (0.1, 0) and (1, 0) give the same step.
        const Vec2 d = normalizedOrZero(cameraConversion(moveStick->Direction()));
        if (d != Vec2(0, 0)) transform().translate(Vec3(d.x, 0, d.y) * kStep);
    }
    if (lookStick) {
        const Vec2 d = normalizedOrZero(cameraConversion(lookStick->Direction()));
        if (d != Vec2(0, 0)) transform().lookAt(transform().position() + Vec3(d.x, 0, d.y) * kLookDistance);
    }
    if (Animator* a = getComponent<Animator>()) a->setBool("run", FixedJoystick::run);
}

void CorvanPlayerMovement::describe(TypeBuilder<CorvanPlayerMovement>& t) {
    t.field("moveJoystick", &CorvanPlayerMovement::moveJoystick).field("lookJoystick", &CorvanPlayerMovement::lookJoystick);
}

} // namespace citydrive
