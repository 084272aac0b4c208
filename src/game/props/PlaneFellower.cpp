/*
 * Advances a distance along a path and places the object there. Being enabled is what joins it to
 * the shared path followers, and disabling takes it out again.
 */
#include "game/props/PlaneFellower.h"

#include "engine/Transform.h"
#include "engine/TypeBuilder.h"

namespace citydrive {

void PlaneFellower::onEnable() { PathFollowing::join(*this); }
void PlaneFellower::onDisable() { PathFollowing::leave(*this); }

void PlaneFellower::followPath(float dt) {
    // The distance grows even without a path, so one assigned later is entered at the distance
    // accumulated so far.
    distanceTravelled += speed * dt;
    const PathCreator* path = pathCreator.get();
    if (!path) return;
    transform().setPositionAndRotation(path->pointAtDistance(distanceTravelled, EndOfPathInstruction::Loop),
                                       path->rotationAtDistance(distanceTravelled, EndOfPathInstruction::Loop));
}

void PlaneFellower::describe(TypeBuilder<PlaneFellower>& t) {
    t.field("pathCreator", &PlaneFellower::pathCreator)
        .field("speed", &PlaneFellower::speed)
        .field("distanceTravelled", &PlaneFellower::distanceTravelled);
}

} // namespace citydrive
