/*
 * Scans the waypoint chains in the world for the closest usable checkpoint by straight-line
 * distance, height included.
 */
#include "driver/CheckpointTarget.h"

#include <limits>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/missions/WaypointController.h"

namespace citydrive {

std::optional<Vec3> shownCheckpoint(const Vec3& from) {
    std::optional<Vec3> best;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (WaypointController* chain : World::findObjectsOfType<WaypointController>()) {
        if (!chain->isActiveAndEnabled()) continue;
        const Transform* shown = chain->currentWaypoint.get();
        if (!shown || !shown->gameObject().activeInHierarchy()) continue;
        const Vec3 p = shown->position();
        const float d = glm::length(p - from);
        // Strictly less, so the first chain found wins a tie, and a NaN distance is not taken.
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    return best;
}

} // namespace citydrive
