#pragma once
// The commands of the script language, added to the command table by the file each belongs
// in. A new command is one entry and one function in the file of its kind.
#include <cstddef>

namespace citydrive {

// wait, frames, press, hold, release, axis, button, click (InputCommands.cpp)
void addInputCommands();
// expect-scene, expect-text, expect-active, expect-pref, expect-log, expect-no-log,
// expect-quit, set-pref, dump (CheckCommands.cpp)
void addCheckCommands();
// where, expect-near, expect-sound, expect-vibration: where things are, what the player hears
// and feels (SenseCommands.cpp)
void addSenseCommands();
// teleport, autopilot, unlock (DriveCommands.cpp)
void addDriveCommands();
// say: tells a watcher what is going on, among the demo's narration (NarrationCommands.cpp)
void addNarrationCommands();
// ad, ad-panel: how the next full-screen ads end, the ad manager's debug panel (AdCommands.cpp)
void addAdCommands();

// All of the above, once per process.
void addScriptCommands();

// What the sense commands count from when a script begins (SenseCommands.cpp): the sounds
// started and the vibrations asked for so far.
std::size_t soundsStartedSoFar();
long vibrationsSoFar();

} // namespace citydrive
