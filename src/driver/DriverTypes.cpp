/*
 * Runs the start-up registrations once, behind a static flag.
 */
#include "driver/DriverTypes.h"

#include "driver/Autopilot.h"
#include "driver/WorldRecovery.h"
#include "driver/script/ScriptCommandSets.h"
#include "engine/TypeBuilder.h"
#include "game/GameTypes.h"

namespace citydrive {

void registerDriverTypes() {
    static bool done = false;
    if (done) return;
    // Set before the calls below, so a nested call returns at once.
    done = true;
    registerGameTypes();
    TypeRegistry::add<Autopilot>();
    addScriptCommands();
    installWorldRecovery();
}

} // namespace citydrive
