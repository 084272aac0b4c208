#include "game/GameTypes.h"

#include "engine/TypeBuilder.h"
#include "game/drive/DriveTypes.h"
#include "game/menus/BackgroundButtonSound.h"
#include "game/menus/ExitConfirm.h"
#include "game/menus/LoadingScreenManager.h"
#include "game/menus/MainMenuSoundEvent.h"
#include "game/menus/ManiMenuManager.h"
#include "game/menus/ModeSelectionManager.h"
#include "game/menus/SceneLink.h"
#include "game/menus/SelectionModeSoundEvent.h"
#include "game/missions/MissionTypes.h"
#include "game/progress/GrageManager.h"
#include "packages/PackageTypes.h"

namespace citydrive {

void registerGameTypes() {
    registerPackageTypes();
    TypeRegistry::add<ManiMenuManager>();
    TypeRegistry::add<ModeSelectionManager>();
    TypeRegistry::add<LoadingScreenManager>();
    TypeRegistry::add<BackgroundButtonSound>();
    TypeRegistry::add<MainMenuSoundEvent>();
    TypeRegistry::add<SelectionModeSoundEvent>();
    TypeRegistry::add<GrageManager>();
    TypeRegistry::add<ExitConfirm>();
    TypeRegistry::add<SceneLink>();
    registerMissionTypes();
    registerDriveTypes();
}

} // namespace citydrive
