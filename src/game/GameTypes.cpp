#include "game/GameTypes.h"

#include "game/ads/AdTypes.h"
#include "game/characters/CharacterTypes.h"
#include "game/city/CityTypes.h"
#include "game/menus/MenuTypes.h"
#include "game/missions/MissionTypes.h"
#include "game/progress/ProgressTypes.h"
#include "game/props/PropTypes.h"
#include "game/riding/RidingTypes.h"
#include "game/vehicles/VehicleTypes.h"
#include "packages/PackageTypes.h"

namespace citydrive {

// One call per subsystem folder: a new component is registered in its own folder's list.
void registerGameTypes() {
    registerPackageTypes();
    registerMenuTypes();
    registerMissionTypes();
    registerGameCharacterTypes();
    registerVehicleTypes();
    registerRidingTypes();
    registerProgressTypes();
    registerAdTypes();
    registerPropTypes();
    registerCityTypes();
}

} // namespace citydrive
