/*
 * Registers Load by name, so that scenes can call it.
 */
#include "game/menus/SceneLink.h"

#include "engine/TypeBuilder.h"

namespace citydrive {

void SceneLink::describe(TypeBuilder<SceneLink>& t) { t.op("Load", &SceneLink::Load); }

} // namespace citydrive
