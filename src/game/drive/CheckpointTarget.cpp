/*
 * Visits the world's objects and returns the position of the nearest live "Waypoint", or nothing
 * if there is none.
 */
#include "game/drive/CheckpointTarget.h"

#include <limits>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace citydrive {

std::optional<Vec3> shownCheckpoint(const Vec3& from) {
    std::optional<Vec3> best;
    // Starting at infinity lets the first candidate win; on equal distances the earlier one stays.
    float bestDistance = std::numeric_limits<float>::infinity();
    World::forEachObject([&](GameObject& g) {
        if (!g.activeInHierarchy()) return;
        const Component* c = g.getComponent("Waypoint");
        if (!c || !c->isActiveAndEnabled()) return;
        const Vec3 p = g.transform().position();
        const float d = glm::length(p - from);
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    });
    return best;
}

} // namespace citydrive
