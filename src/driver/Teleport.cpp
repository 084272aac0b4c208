/*
 * Stops the bodies first, then writes the transform, then the own body's pose, and syncs physics
 * last.
 */
#include "driver/Teleport.h"

#include "engine/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace citydrive {

void teleportObject(GameObject& object, const Vec3& position, std::optional<float> yawDegrees) {
    Transform& t = object.transform();
    // Without a yaw the present rotation stays whole, tilt included; a yaw of 90 replaces it with
    // (0, 90, 0).
    const Quat rotation = yawDegrees ? math::fromEuler(Vec3(0, *yawDegrees, 0)) : t.rotation();
    for (Rigidbody* body : object.getComponentsInChildren<Rigidbody>(true)) {
        body->setVelocity(Vec3(0));
        body->setAngularVelocity(Vec3(0));
    }
    t.setPositionAndRotation(position, rotation);
    if (auto* own = object.getComponent<Rigidbody>(); own && own->isActiveAndEnabled() && !own->isKinematic) {
        own->movePosition(position);
        own->moveRotation(rotation);
    }
    Physics::syncTransforms();
}

} // namespace citydrive
