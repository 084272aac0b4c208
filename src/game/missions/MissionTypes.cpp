/*
 * Enters the mission component classes in the engine's type registry, one call per class, each
 * needing its full definition from the headers included here.
 */
#include "game/missions/MissionTypes.h"

#include "engine/TypeBuilder.h"
#include "game/missions/CheckPointTimer.h"
#include "game/missions/CountDownSound.h"
#include "game/missions/HomeRespawn.h"
#include "game/missions/LevelManager.h"
#include "game/missions/LevelTimer.h"
#include "game/missions/LevelsWAP.h"
#include "game/missions/MainCameraMount.h"
#include "game/missions/Waypoint.h"
#include "game/missions/WaypointController.h"

namespace citydrive {

void registerMissionTypes() {
    TypeRegistry::add<LevelManager>();
    TypeRegistry::add<CountDownSound>();
    TypeRegistry::add<WaypointController>();
    TypeRegistry::add<Waypoint>();
    TypeRegistry::add<LevelTimer>();
    TypeRegistry::add<CheckPointTimer>();
    TypeRegistry::add<HomeRespawn>();
    TypeRegistry::add<LevelsWAP>();
    // The mount that carries the arrows in front of the camera is registered with the story
    // components, though its describe adds no fields.
    TypeRegistry::add<MainCameraMount>();
}

} // namespace citydrive
