/*
 * Adds the menu components to the type registry, one call for each type. The type is a template
 * argument, so a new component needs its header included above as well as its own line in the
 * function.
 */
#include "game/menus/MenuTypes.h"

#include "engine/TypeBuilder.h"
#include "game/menus/BackgroundButtonSound.h"
#include "game/menus/ExitConfirm.h"
#include "game/menus/LoadingScreenManager.h"
#include "game/menus/MainMenuSoundEvent.h"
#include "game/menus/ManiMenuManager.h"
#include "game/menus/ModeSelectionManager.h"
#include "game/menus/SceneLink.h"
#include "game/menus/SelectionModeSoundEvent.h"

namespace citydrive {

void registerMenuTypes() {
    TypeRegistry::add<ManiMenuManager>();
    TypeRegistry::add<ModeSelectionManager>();
    TypeRegistry::add<LoadingScreenManager>();
    TypeRegistry::add<BackgroundButtonSound>();
    TypeRegistry::add<MainMenuSoundEvent>();
    TypeRegistry::add<SelectionModeSoundEvent>();
    TypeRegistry::add<ExitConfirm>();
    TypeRegistry::add<SceneLink>();
}

} // namespace citydrive
