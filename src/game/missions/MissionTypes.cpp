#include "game/missions/MissionTypes.h"

#include "engine/TypeRegistry.h"
#include "game/missions/CheckPointTimer.h"
#include "game/missions/CountDownSound.h"
#include "game/missions/HomeRespawn.h"
#include "game/missions/LevelManager.h"
#include "game/missions/LevelTimer.h"
#include "game/missions/LevelsWAP.h"
#include "game/missions/Waypoint.h"
#include "game/missions/WaypointController.h"

namespace citydrive {

void registerMissionTypes() {
    TypeRegistry::add<LevelManager>("LevelManager");
    TypeRegistry::add<CountDownSound>("CountDownSound");
    TypeRegistry::add<WaypointController>("WaypointController");
    TypeRegistry::add<Waypoint>("Waypoint");
    TypeRegistry::add<LevelTimer>("LevelTimer");
    TypeRegistry::add<CheckPointTimer>("CheckPointTimer");
    TypeRegistry::add<HomeRespawn>("HomeRespawn");
    TypeRegistry::add<LevelsWAP>("LevelsWAP");
}

} // namespace citydrive
