#pragma once
// The window layer as the game binary loads it (a module, opened when a window is wanted):
// one entry point that hands out the two drivers of PlatformDriver.h. No SDL or OpenGL here.
#include "platform/PlatformDriver.h"

namespace citydrive {

struct WindowModule {
    // Raised when these functions or PlatformOptions change, so that a game binary never
    // runs a module built from other sources.
    static constexpr int kVersion = 1;
    int version = kVersion;
    int (*runWindowed)(const PlatformOptions& options) = nullptr;
    int (*renderScreenshot)(const PlatformOptions& options) = nullptr;
};

} // namespace citydrive

// The module's entry, looked up by this name.
extern "C" const citydrive::WindowModule* citydrive_window_module();
