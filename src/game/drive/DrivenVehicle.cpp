/*
 * Picks the car to follow and derives its speed from how far it moved between samples.
 */
#include "game/drive/DrivenVehicle.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace citydrive {

Transform* drivenVehicle(Transform* preferred) {
    if (preferred && preferred->gameObject().activeInHierarchy()) return preferred;
    GameObject* fallback = nullptr;
    for (GameObject* g : World::findGameObjectsWithTag("car")) {
        if (g->getComponent("VehicleController")) return &g->transform();
        if (!fallback) fallback = g;
    }
    return fallback ? &fallback->transform() : nullptr;
}

float MotionSpeed::sample(const Transform& vehicle, float dt) {
    const Vec3 p = vehicle.position();
    // Projecting onto forward makes reversing negative and ignores sideways sliding. Moving 0.4 m
    // ahead in 0.02 s gives 20 m/s.
    speed_ = (&vehicle == last_ && dt > 0) ? glm::dot(p - lastPosition_, vehicle.forward()) / dt : 0.0f;
    last_ = &vehicle;
    lastPosition_ = p;
    return speed_;
}

} // namespace citydrive
