#pragma once
// Where the autopilot goes when no point is given: the shown checkpoint (`currentWaypoint`)
// of the active checkpoint chain. With several chains shown, the checkpoint nearest `from` is
// taken; a chain whose checkpoint is hidden (or that has none yet) offers nothing.
#include <optional>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace citydrive {

class WaypointController;

std::optional<Vec3> shownCheckpoint(const Vec3& from);

// The same in two parts, for a caller that keeps what it found while nothing changes
// (World::lookupVersion): the chains there are, and the nearest shown checkpoint among them.
std::vector<Ref<WaypointController>> checkpointChains();
std::optional<Vec3> shownCheckpoint(const Vec3& from, const std::vector<Ref<WaypointController>>& chains);

} // namespace citydrive
