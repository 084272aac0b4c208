/*
 * Right-multiplies a fixed yaw step each frame, so a tilted coin spins about its own axis; 72
 * frames make a full turn.
 */
#include "game/progress/CoinRotate.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace citydrive {

void CoinRotate::update() {
    Transform& t = transform();
    t.setLocalRotation(t.localRotation() * math::fromEuler(Vec3(0, kDegreesPerFrame, 0)));
}

} // namespace citydrive
