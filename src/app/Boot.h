#pragma once
// Brings the game up for a run (headless or windowed): registers the component types, seeds
// the random source, reads the settings in the data dir (holding the flags' ones for the run),
// opens the saved progress there and loads the first scene. A first start says on stderr where
// progress and settings live.
#include <cstddef>
#include <string>

#include "app/Options.h"

namespace citydrive {

// Returns an empty string, or why the game cannot start (exit code 2).
std::string bootGame(const Options& options);
// Registers every component type and script command and declares every setting, once (tests
// call it too).
void registerAllTypes();
// Commits saved progress and empties the world at the end of a run. Returns the number of
// changes to saved progress that could not be written and are lost (reported in the log).
std::size_t shutdownGame();

// Exit status of a run whose changes to the saved progress could not all be written.
constexpr int kExitProgressLost = 3;
// Ends a run (shutdownGame) whose driver gave `status`: changes that were lost are said on
// stderr, and a run that went well then exits with kExitProgressLost.
int endRun(int status);

} // namespace citydrive
