/*
 * Lists the world's checkpoint chains and picks the nearest shown checkpoint among them, as two
 * steps so that a kept list can be measured again from a new position.
 */
#include "driver/CheckpointTarget.h"

#include <limits>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/missions/WaypointController.h"

namespace citydrive {

std::vector<Ref<WaypointController>> checkpointChains() {
    std::vector<Ref<WaypointController>> out;
    for (WaypointController* chain : World::findObjectsOfType<WaypointController>()) out.emplace_back(chain);
    return out;
}

std::optional<Vec3> shownCheckpoint(const Vec3& from, const std::vector<Ref<WaypointController>>& chains) {
    std::optional<Vec3> best;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Ref<WaypointController>& ref : chains) {
        const WaypointController* chain = ref.get();
        // The list may be older than this call, so each chain is checked again for being there and
        // enabled.
        if (!chain || !chain->isActiveAndEnabled()) continue;
        const Transform* shown = chain->currentWaypoint.get();
        if (!shown || !shown->gameObject().activeInHierarchy()) continue;
        const Vec3 p = shown->position();
        const float d = glm::length(p - from);
        // Strictly nearer, so at equal distances the earlier chain in the list wins; height counts
        // too.
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    return best;
}

std::optional<Vec3> shownCheckpoint(const Vec3& from) { return shownCheckpoint(from, checkpointChains()); }

} // namespace citydrive
