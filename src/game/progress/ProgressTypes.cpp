/*
 * Enters three component classes in TypeRegistry; a further component of this folder needs its own
 * add call here.
 */
#include "game/progress/ProgressTypes.h"

#include "engine/TypeBuilder.h"
#include "game/progress/GrageManager.h"
#include "game/progress/ModeObjects.h"
#include "game/progress/SpeedLabel.h"

namespace citydrive {

void registerProgressTypes() {
    TypeRegistry::add<GrageManager>();
    TypeRegistry::add<SpeedLabel>();
    TypeRegistry::add<ModeObjects>();
}

} // namespace citydrive
