#pragma once
// Vector, rotation and colour types of the engine (glm underneath). Y is up, Z forward,
// rotations in Euler degrees apply Z, then X, then Y (yaw last), as the scene files expect.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace citydrive {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

namespace math {
constexpr float kDeg2Rad = 0.017453292519943295f;
constexpr float kRad2Deg = 57.29577951308232f;

inline Quat identity() { return Quat(1, 0, 0, 0); }
// Rotation from Euler angles in degrees (applied Z, X, Y).
Quat fromEuler(const Vec3& degrees);
// Euler angles in degrees (each in [0, 360)) of a rotation.
Vec3 toEuler(const Quat& q);
Quat angleAxis(float degrees, const Vec3& axis);
// Rotation that turns +Z towards forward with +Y as close to up as possible.
Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
float clamp01(float v);
float moveTowards(float current, float target, float maxDelta);
float lerp(float a, float b, float t);
} // namespace math

} // namespace citydrive
