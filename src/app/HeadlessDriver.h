#pragma once
// The game without a window or audio device, at a fixed frame time of 1/60 s, printing the
// game log to stdout: how it runs on a machine without a display, how end-to-end tests play
// it and how benchmarks measure it.
#include "app/Options.h"

namespace citydrive {

constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

// Runs the booted game; returns the process exit status (0 ok, 1 failed expectation, 2 bad
// script).
int runHeadless(const Options& options);

} // namespace citydrive
