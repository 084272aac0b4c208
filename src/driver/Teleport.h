#pragma once
// Moves an object at once to a point (and, with a yaw, stands it upright facing that way),
// keeping the physics world consistent: every rigid body on the object or below it stops
// (no linear or angular speed), the object's own body is placed with the physics module's
// own teleport (Rigidbody::movePosition / moveRotation on a dynamic body), and the world
// takes the new transforms at once, so queries and triggers see the object where it now is.
#include <optional>

#include "engine/Math.h"

namespace citydrive {

class GameObject;

void teleportObject(GameObject& object, const Vec3& position, std::optional<float> yawDegrees = std::nullopt);

} // namespace citydrive
