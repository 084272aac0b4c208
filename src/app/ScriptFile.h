#pragma once
// Reads and parses the --script file, before the game boots.
#include <optional>

#include "app/Options.h"
#include "driver/script/Script.h"

namespace citydrive {

// The runner for options.script (none when no script was given). When the file cannot be
// read or parsed, says why on stderr and returns false (exit status 2). The script language's
// commands must be registered (registerAllTypes).
bool loadScriptFile(const Options& options, std::optional<ScriptRunner>& runner);

} // namespace citydrive
