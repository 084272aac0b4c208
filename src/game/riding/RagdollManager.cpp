/*
 * Moves a rider figure between a posed and a simulated state by walking three lists that start()
 * gathers, together with the local pose of the parts below it. update() polls the bike's crashed
 * flag and the resetRider request, and onEnable() handles a figure that is shown again. Going back
 * on the bike means restorePose() first and setPosed(true) after it. velocitySet carries over
 * between frames and limits the velocity hand-over to one per crash.
 */
#include "game/riding/RagdollManager.h"

#include "engine/GameObject.h"
#include "engine/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "packages/bike/BikeController.h"
#include "packages/bike/IKChain.h"

namespace citydrive {

namespace {
// Lists a parent before its children and includes the transform passed in. start() therefore calls
// it once per child, which keeps the manager's own transform out of the pose.
void collectPose(Transform& t, std::vector<Ref<Transform>>& out) {
    out.emplace_back(&t);
    for (std::size_t i = 0; i < t.childCount(); ++i) collectPose(*t.child(i), out);
}
} // namespace

void RagdollManager::start() {
    colliders.clear();
    rbs.clear();
    ikScripts.clear();
    for (Collider* c : gameObject().getComponentsInChildren<Collider>(true)) colliders.emplace_back(c);
    for (Rigidbody* rb : gameObject().getComponentsInChildren<Rigidbody>(true)) rbs.emplace_back(rb);
    for (IKChain* ik : gameObject().getComponentsInChildren<IKChain>(true)) ikScripts.emplace_back(ik);
    rbScript = gameObject().getComponentInParent<BikeController>();
    bikeRB = rbScript ? rbScript->getComponent<Rigidbody>() : nullptr;
    std::vector<Ref<Transform>> parts;
    for (std::size_t i = 0; i < transform().childCount(); ++i) collectPose(*transform().child(i), parts);
    rest_.clear();
    for (const auto& p : parts) rest_.push_back(Pose{p, p->localPosition(), p->localRotation()});
    collected_ = true;
    setPosed(true);
}

void RagdollManager::onEnable() {
    // Before start() has run there is no rest pose to put back; start() poses the figure itself.
    if (!collected_) return;
    const BikeController* bike = rbScript.get();
    // With the bike still crashed the figure keeps the pose it has, and update() goes on holding
    // it loose.
    if (bike && bike->crashed) return;
    velocitySet = false;
    restorePose();
    setPosed(true);
}

void RagdollManager::restorePose() {
    for (const Pose& p : rest_)
        if (Transform* t = p.part.get()) {
            t->setLocalPosition(p.position);
            t->setLocalRotation(p.rotation);
        }
}

void RagdollManager::setPosed(bool posed) {
    // Trigger and kinematic flags are written only where they differ, so a repeated call leaves
    // matching parts alone.
    for (const auto& c : colliders)
        if (Collider* col = c.get(); col && col->isTrigger != posed) col->setTrigger(posed);
    for (const auto& r : rbs)
        if (Rigidbody* rb = r.get(); rb && rb->isKinematic != posed) rb->setKinematic(posed);
    for (const auto& ik : ikScripts)
        if (IKChain* chain = ik.get()) chain->crashed = !posed;
    ragdoll_ = !posed;
}

void RagdollManager::update() {
    BikeController* bike = rbScript.get();
    if (bike && bike->crashed) {
        for (const auto& ik : ikScripts)
            if (IKChain* chain = ik.get()) chain->crashed = true;
        for (const auto& c : colliders)
            if (Collider* col = c.get(); col && col->isTrigger) col->setTrigger(false);
        for (const auto& r : rbs) {
            Rigidbody* rb = r.get();
            if (!rb) continue;
            if (rb->isKinematic) rb->setKinematic(false);
            // The flag flips after the first live body: with a list of null, A, B only A is given
            // the bike's velocity.
            if (!velocitySet && bikeRB) rb->setVelocity(bikeRB->velocity());
            velocitySet = true;
        }
        ragdoll_ = true;
    }
    if (resetRider) {
        // Cleared here because a flag left set would turn the figure loose again in the next
        // update().
        if (bike) bike->crashed = false;
        velocitySet = false;
        // Back on the bike as he sat at the start, wherever the pieces fell; then posed again,
        // so the bodies are rebuilt where the figure sits.
        restorePose();
        setPosed(true);
        resetRider = false;
    }
}

void RagdollManager::describe(TypeBuilder<RagdollManager>& t) {
    t.field("colliders", &RagdollManager::colliders)
        .field("rbs", &RagdollManager::rbs)
        .field("ikScripts", &RagdollManager::ikScripts)
        .field("rbScript", &RagdollManager::rbScript)
        .field("bikeRB", &RagdollManager::bikeRB)
        .field("velocitySet", &RagdollManager::velocitySet)
        .field("resetRider", &RagdollManager::resetRider);
}

} // namespace citydrive
