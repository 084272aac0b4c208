/*
 * Picks the car that counts as driven and tells how fast it moves. One lookup walks the scene by
 * tag; the other puts a remembered answer in front of it, checked again before it is reused. The
 * speed comes from the rigidbody while it simulates, else from the change of position between two
 * calls, so sample() needs one call per step with that step's dt.
 */
#include "game/vehicles/DrivenVehicle.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"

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

Transform* drivenVehicle(Transform* preferred, Ref<Transform>& last) {
    if (preferred && preferred->gameObject().activeInHierarchy()) return preferred;
    if (Transform* t = last.get()) {
        const GameObject& g = t->gameObject();
        if (g.activeInHierarchy() && g.compareTag("car") && g.getComponent("VehicleController")) return t;
    }
    Transform* found = drivenVehicle(nullptr);
    // A car without a controller is returned but not remembered, so the next call searches again
    // and can find a better match.
    last = found && found->gameObject().getComponent("VehicleController") ? found : nullptr;
    return found;
}

namespace {
// Faster than any vehicle goes (540 km/h): a move like that was a teleport, not driving.
constexpr float kJumpSpeed = 150;
} // namespace

float MotionSpeed::sample(const Transform& vehicle, float dt) {
    const Vec3 p = vehicle.position();
    const Vec3 moved = p - lastPosition_;
    const bool sameVehicle = &vehicle == last_ && dt > 0;
    // Stored before the rigidbody branch returns, so a body that turns kinematic is measured from
    // its latest position.
    last_ = &vehicle;
    lastPosition_ = p;
    // A simulated body knows its speed, and a teleport stops it: no jump is taken for speed.
    const auto* body = vehicle.gameObject().getComponent<Rigidbody>();
    if (body && body->isActiveAndEnabled() && !body->isKinematic) {
        speed_ = glm::dot(body->velocity(), vehicle.forward());
        return speed_;
    }
    // At a dt of 0.02 a move of more than 3 m counts as a jump.
    const bool jumped = glm::length(moved) > kJumpSpeed * dt;
    speed_ = sameVehicle && !jumped ? glm::dot(moved, vehicle.forward()) / dt : 0.0f;
    return speed_;
}

} // namespace citydrive
