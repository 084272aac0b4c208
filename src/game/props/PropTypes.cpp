#include "game/props/PropTypes.h"

#include "engine/TypeBuilder.h"
#include "game/props/GunBullets.h"
#include "game/props/ScalTiles.h"
#include "game/props/ScaleTiles.h"

namespace citydrive {

void registerPropTypes() {
    TypeRegistry::add<ScaleTiles>();
    TypeRegistry::add<ScalTiles>();
    TypeRegistry::add<GunBullets>();
    TypeRegistry::add<Shootabble>();
}

} // namespace citydrive
