/*
 * Gathers the components a recovery needs from a bike, then uses them to move it, stop it and
 * reset its crash state.
 */
#include "game/riding/BikeStandUp.h"

#include "engine/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/riding/CrashController.h"
#include "game/riding/RagdollManager.h"
#include "packages/bike/BikeController.h"

namespace citydrive {

BikeParts BikeParts::of(GameObject& bike) {
    BikeParts p;
    p.body = bike.getComponent<Rigidbody>();
    p.controller = bike.getComponent<BikeController>();
    p.crash = bike.getComponent<CrashController>();
    p.rider = bike.getComponentInChildren<RagdollManager>(true);
    return p;
}

void standBikeUp(const BikeParts& parts, Transform& bike, const Vec3& at, const Quat& upright) {
    if (parts.crash) parts.crash->clearSamples();
    if (parts.body) {
        parts.body->teleport(at, upright);
        // Both velocities are zeroed so that the bike does not carry the motion of its fall into
        // the new place. This needs a body, so the transform branch has no counterpart.
        parts.body->setVelocity(Vec3(0));
        parts.body->setAngularVelocity(Vec3(0));
    } else {
        bike.setPositionAndRotation(at, upright);
    }
    if (parts.rider) parts.rider->resetRider = true;
    if (parts.controller) parts.controller->crashed = false;
}

} // namespace citydrive
