#pragma once
// The game without a window or audio device, at a fixed frame time of 1/60 s, printing the
// game log to stdout: how it runs on a machine without a display, how end-to-end tests play
// it and how benchmarks measure it.
#include "app/Options.h"
#include "driver/script/Script.h"

namespace citydrive {

constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

// Runs the booted game with the script, if any, until the stop rule (StopRule.h) ends it;
// returns the process exit status (0 ok, 1 failed expectation).
int runHeadless(const Options& options, ScriptRunner* script);

} // namespace citydrive
