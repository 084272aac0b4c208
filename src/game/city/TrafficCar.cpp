/*
 * Passes a car's collisions up to the Traffic found among its parents, and does nothing when there
 * is none.
 */
#include "game/city/TrafficCar.h"

#include "engine/GameObject.h"
#include "engine/TypeBuilder.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/city/Traffic.h"

namespace citydrive {

void TrafficCar::onCollisionEnter(const Collision& c) {
    Traffic* traffic = gameObject().getComponentInParent<Traffic>();
    if (!traffic) return;
    // Scenery without a rigidbody and kinematic bodies, such as another traffic car, count as not
    // moving.
    const bool moving = c.rigidbody && !c.rigidbody->isKinematic;
    traffic->hit(gameObject(), c.relativeVelocity, moving);
}

void TrafficCar::describe(TypeBuilder<TrafficCar>&) {}

} // namespace citydrive
