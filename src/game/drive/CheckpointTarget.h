#pragma once
// Where the autopilot goes when no point is given: the shown checkpoint of the active
// checkpoint chain. A chain shows one checkpoint at a time, so the shown objects carrying a
// "Waypoint" are the checkpoints to drive through; with several chains shown, the one nearest
// `from` is taken.
#include <optional>

#include "engine/Math.h"

namespace citydrive {

std::optional<Vec3> shownCheckpoint(const Vec3& from);

} // namespace citydrive
