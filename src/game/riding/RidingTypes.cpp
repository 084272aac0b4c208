/*
 * Enters the riding components in the TypeRegistry, one add call per type, all from
 * registerRidingTypes().
 */
#include "game/riding/RidingTypes.h"

#include "engine/TypeBuilder.h"
#include "game/riding/BikeHudLink.h"
#include "game/riding/CrashController.h"
#include "game/riding/KeyBoardShortCuts.h"
#include "game/riding/NitrousUI.h"
#include "game/riding/PlayerLeaning.h"
#include "game/riding/RagdollManager.h"
#include "game/riding/RiddenBikeSwitch.h"
#include "game/riding/SkidManager.h"
#include "game/riding/Speedometer.h"
#include "game/riding/TriggerToCollider.h"
#include "game/riding/VehicleNitro.h"
#include "game/riding/VehicleSelect.h"

namespace citydrive {

// The types are passed as template arguments, with no instance made here. The component headers
// are included above for these calls, so a further component in this list needs its include as
// well as its line.
void registerRidingTypes() {
    TypeRegistry::add<PlayerLeaning>();
    TypeRegistry::add<CrashController>();
    TypeRegistry::add<TriggerToCollider>();
    TypeRegistry::add<RagdollManager>();
    TypeRegistry::add<KeyBoardShortCuts>();
    TypeRegistry::add<SkidManager>();
    TypeRegistry::add<VehicleSelect>();
    TypeRegistry::add<Speedometer>();
    TypeRegistry::add<NitrousUI>();
    TypeRegistry::add<VehicleNitro>();
    TypeRegistry::add<BikeHudLink>();
    TypeRegistry::add<RiddenBikeSwitch>();
}

} // namespace citydrive
