#include "game/missions/Waypoint.h"

#include "engine/TypeBuilder.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "game/missions/MissionObjects.h"
#include "game/missions/WaypointController.h"

namespace citydrive {

void Waypoint::describe(TypeBuilder<Waypoint>& t) {
    t.field("radius", &Waypoint::radius)
        .field("waypointController", &Waypoint::waypointController)
        .field("waypointNumber", &Waypoint::waypointNumber)
        .field("checkPointCount", &Waypoint::checkPointCount);
}

void Waypoint::start() { checkPointCount = World::find("Count"); }

void Waypoint::update() {
    // Proximity advance: moves the chain on without running the checkpoint handler.
    WaypointController* chain = waypointController.get();
    if (!chain) return;
    Transform* player = chain->player.get();
    if (player && glm::distance(transform().position(), player->position()) < static_cast<float>(radius))
        chain->ChangeTarget();
}

void Waypoint::onTriggerEnter(Collider& other) {
    if (!missions::hasTag(other, "car")) return;
    WaypointController* chain = waypointController.get();
    if (!chain) {
        missions::warnMissing(*this, "waypointController");
        return;
    }
    // A number outside the chain ends the handling of this contact: no actions, no handler,
    // no advance.
    if (waypointNumber < 1 || waypointNumber > static_cast<int>(chain->waypointList.size())) return;
    chain->WaypointEvent(waypointNumber);
    chain->ChangeTarget();
}

} // namespace citydrive
