/*
 * Adds the prop component classes to the TypeRegistry, one explicit call per class in a single
 * function. Each call names its class as a template argument, so a new prop needs both its header
 * included above and a line in the function.
 */
#include "game/props/PropTypes.h"

#include "engine/TypeBuilder.h"
#include "game/props/Box.h"
#include "game/props/BreakObject.h"
#include "game/props/CameraLook.h"
#include "game/props/Damage.h"
#include "game/props/DoorAnimation.h"
#include "game/props/EmisiionFlash.h"
#include "game/props/FollowPosition.h"
#include "game/props/GunBullets.h"
#include "game/props/Indicator.h"
#include "game/props/LightFlashing.h"
#include "game/props/LocationIndicator.h"
#include "game/props/PlaneFellower.h"
#include "game/props/ScalTiles.h"
#include "game/props/ScaleTiles.h"
#include "game/props/Test.h"
#include "game/props/Tiled_Texture_Animation.h"

namespace citydrive {

void registerPropTypes() {
    // ScaleTiles and ScalTiles are two different classes with a header each, not a repeated entry.
    TypeRegistry::add<ScaleTiles>();
    TypeRegistry::add<ScalTiles>();
    TypeRegistry::add<GunBullets>();
    // Shootabble has no header of its own; it is declared in GunBullets.h.
    TypeRegistry::add<Shootabble>();
    TypeRegistry::add<LightFlashing>();
    TypeRegistry::add<EmisiionFlash>();
    TypeRegistry::add<Tiled_Texture_Animation>();
    TypeRegistry::add<Test>();
    TypeRegistry::add<LocationIndicator>();
    TypeRegistry::add<Indicator>();
    TypeRegistry::add<Damage>();
    TypeRegistry::add<BreakObject>();
    TypeRegistry::add<Box>();
    TypeRegistry::add<DoorAnimation>();
    TypeRegistry::add<PlaneFellower>();
    TypeRegistry::add<CameraLook>();
    TypeRegistry::add<FollowPosition>();
}

} // namespace citydrive
