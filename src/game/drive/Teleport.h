#pragma once
// Moves an object at once to a point (and, with a yaw, turns it upright to that heading).
#include <optional>

#include "engine/Math.h"

namespace citydrive {

class GameObject;

void teleportObject(GameObject& object, const Vec3& position, std::optional<float> yawDegrees = std::nullopt);

} // namespace citydrive
