/*
 * Adds the driving components to the type registry; a new component in this folder needs its own
 * line here.
 */
#include "game/drive/DriveTypes.h"

#include "engine/TypeBuilder.h"
#include "game/drive/Autopilot.h"
#include "game/drive/ModeObjects.h"
#include "game/drive/RoadGraph.h"
#include "game/drive/SpeedLabel.h"

namespace citydrive {

void registerDriveTypes() {
    TypeRegistry::add<RoadGraph>();
    TypeRegistry::add<Autopilot>();
    TypeRegistry::add<SpeedLabel>();
    TypeRegistry::add<ModeObjects>();
}

} // namespace citydrive
