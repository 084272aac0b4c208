/*
 * Turns the contacts of a trigger collider into the crashed flag of the bike found above it.
 * start() looks up the bike, the ragdoll manager and the collider, and the two callbacks then
 * filter contacts through ownBike(). RagdollManager polls the same flag in its update(), which is
 * how a touch here loosens the figure.
 */
#include "game/riding/TriggerToCollider.h"

#include "engine/GameObject.h"
#include "engine/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "game/riding/RagdollManager.h"
#include "packages/bike/BikeController.h"

namespace citydrive {

void TriggerToCollider::start() {
    rbScript = gameObject().getComponentInParent<BikeController>();
    ragdollManager = gameObject().getComponentInParent<RagdollManager>();
    theCollider = getComponent<Collider>();
}

// Climbs from the other collider to the scene root looking for the bike's transform. With no bike
// it returns false, so nothing is filtered out.
bool TriggerToCollider::ownBike(const Collider& other) const {
    const BikeController* bike = rbScript.get();
    if (!bike) return false;
    for (const Transform* t = &other.transform(); t; t = t->parent())
        if (t == &bike->transform()) return true;
    return false;
}

void TriggerToCollider::onTriggerEnter(Collider& other) {
    if (other.isTrigger || ownBike(other)) return;
    // The tag rules only the crash; the switch to solid below happens for tagged objects too.
    if (!other.gameObject().compareTag(dontCollideWithTag))
        if (BikeController* bike = rbScript.get()) bike->crashed = true;
    // With a manager present, the trigger flags are left for it to set.
    if (!ragdollManager)
        if (Collider* c = theCollider.get()) c->setTrigger(false);
}

void TriggerToCollider::onTriggerExit(Collider& other) {
    if (other.isTrigger || ownBike(other)) return;
    if (!ragdollManager)
        if (Collider* c = theCollider.get()) c->setTrigger(true);
}

void TriggerToCollider::describe(TypeBuilder<TriggerToCollider>& t) {
    t.field("dontCollideWithTag", &TriggerToCollider::dontCollideWithTag)
        .field("dontCollideWithTag2", &TriggerToCollider::dontCollideWithTag2)
        .field("rbScript", &TriggerToCollider::rbScript)
        .field("ragdollManager", &TriggerToCollider::ragdollManager)
        .field("theCollider", &TriggerToCollider::theCollider);
}

} // namespace citydrive
