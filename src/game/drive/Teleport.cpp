/*
 * Without a yaw the object keeps its rotation; with one, its pitch and roll become zero.
 */
#include "game/drive/Teleport.h"

#include "engine/GameObject.h"

namespace citydrive {

void teleportObject(GameObject& object, const Vec3& position, std::optional<float> yawDegrees) {
    Transform& t = object.transform();
    if (yawDegrees) t.setPositionAndRotation(position, math::fromEuler(Vec3(0, *yawDegrees, 0)));
    else t.setPosition(position);
}

} // namespace citydrive
