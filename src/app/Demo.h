#pragma once
// `citydrive --demo`: a short session that plays itself, for a machine without a display or a
// first look. From the main menu into the City in story mode, the autopilot drives story
// mission 1 (the installed script assets/demo/story-mission-1.txt, through the same script
// language and autopilot as any scripted session), and a narrator prints what a watcher would
// see: each screen, the mission's windows, each checkpoint with the counter and the clock, the
// bonuses, the completion and the money; then one closing line. Progress goes to a throw-away
// data dir (removed at the end) unless --data-dir names one, so a player's progress is never
// touched. With --screenshot (under a display or xvfb-run) it also draws the finish.
#include "app/Options.h"

namespace citydrive {

// Returns the exit status: 0 when the mission was completed, 1 when it was not, 2 when the
// game could not start.
int runDemo(Options options);

} // namespace citydrive
