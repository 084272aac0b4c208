#pragma once
// The game in a window (or one frame of it into a PNG with --screenshot): hands the booted
// game and the optional script to the platform layer.
#include "app/Options.h"
#include "driver/script/Script.h"

namespace citydrive {

// Whether this build has a window at all (the platform layer was built).
bool windowAvailable();

// Runs the booted game in a window with the script, if any, until the stop rule (StopRule.h)
// ends it, or renders the screenshot when options.screenshot is set (after the script).
// Returns the process exit status: 0 ok, 1 failed expectation or unwritable screenshot, 2 no
// display.
int runWindowedGame(const Options& options, ScriptRunner* script);

} // namespace citydrive
