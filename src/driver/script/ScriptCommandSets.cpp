/*
 * Fills the command table on the first call only, since ScriptCommands::add throws on a repeated
 * name.
 */
#include "driver/script/ScriptCommandSets.h"

namespace citydrive {

void addScriptCommands() {
    static bool done = false;
    if (done) return;
    done = true;
    addInputCommands();
    addCheckCommands();
    addSenseCommands();
    addDriveCommands();
    addNarrationCommands();
    addAdCommands();
}

} // namespace citydrive
