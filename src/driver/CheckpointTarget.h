#pragma once
// Where the autopilot goes when no point is given: the shown checkpoint (`currentWaypoint`)
// of the active checkpoint chain. With several chains shown, the checkpoint nearest `from` is
// taken; a chain whose checkpoint is hidden (or that has none yet) offers nothing.
#include <optional>

#include "engine/Math.h"

namespace citydrive {

std::optional<Vec3> shownCheckpoint(const Vec3& from);

} // namespace citydrive
