#pragma once
// `citydrive --demo`: a short session that plays itself, for a machine without a display or a
// first look. What it plays and says (story mission 1 from the main menu with the autopilot,
// told by the narrator, one closing line) is the driver's DemoSession; here the app picks the
// rest: progress goes to a throw-away data dir (removed at the end) unless --data-dir names
// one, so a player's progress is never touched; it runs headless, or with --screenshot (under
// a display or xvfb-run) in a window that draws the finish; other sessions (--script,
// --frames, --scene) are refused.
#include "app/Options.h"

namespace citydrive {

// Returns the exit status: 0 when the mission was completed, 1 when it was not, 2 when the
// game could not start.
int runDemo(Options options);

} // namespace citydrive
