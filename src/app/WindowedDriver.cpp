#include "app/WindowedDriver.h"

#include "app/StopRule.h"
#include "app/WindowSettings.h"
#include "packages/vibration/Vibration.h"

#include <cstdio>

#ifdef CITYDRIVE_HAS_PLATFORM
#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/WindowModule.h"
#endif

namespace citydrive {

bool windowAvailable() {
#ifdef CITYDRIVE_HAS_PLATFORM
    return true;
#else
    return false;
#endif
}

#ifdef CITYDRIVE_HAS_PLATFORM
namespace {
// How hard a gamepad's motors run for the game's buzz (which asks for the device's default
// strength).
constexpr float kPadRumbleStrength = 0.6f;

// The window layer (SDL, OpenGL, fonts, sound) is loaded only now that a window is wanted:
// beside the binary in its build tree, else where it was installed beside it (bin/ ->
// lib/citydrive), as the game's data is found. Kept loaded for the rest of the run.
const WindowModule* loadWindowModule(std::string& error) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path dir = ec ? std::filesystem::path(".") : self.parent_path();
    const bool buildTree = std::filesystem::equivalent(dir, CITYDRIVE_BUILD_BIN_DIR, ec);
    const std::filesystem::path folder = buildTree ? dir : (dir / CITYDRIVE_WINDOW_FROM_BIN).lexically_normal();
    const std::filesystem::path place = folder / CITYDRIVE_WINDOW_MODULE;
    if (!std::filesystem::exists(place, ec)) {
        error = "the window layer " + place.string() + " is missing (reinstall the game)";
        return nullptr;
    }
    void* handle = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        error = dlerror();
        return nullptr;
    }
    using Entry = const WindowModule* (*)();
    void* symbol = dlsym(handle, "citydrive_window_module");
    Entry entry = nullptr;
    std::memcpy(&entry, &symbol, sizeof entry);
    const WindowModule* module = entry ? entry() : nullptr;
    if (!module || module->version != WindowModule::kVersion) {
        error = place.string() + " is not this game's window layer (reinstall the game)";
        return nullptr;
    }
    return module;
}
} // namespace

int runWindowedGame(const Options& o, ScriptRunner* script) {
    StopRule rule(script, o.frames, o.screenshot.has_value());
    PlatformOptions p;
    const WindowSettings window = WindowSettings::current();
    p.width = window.width;
    p.height = window.height;
    p.fullscreen = window.fullscreen;
    p.screenshot = o.screenshot;
    p.beforeFrame = [&rule] { return rule.beforeFrame(); };
    p.afterFrame = [&rule] { return rule.afterFrame(); };
    // The game's buzzes run the motors of the gamepad in use while the window is open.
    p.vibration = [](VibrationOutput* pad) {
        if (!pad) {
            Vibration::setOutput(nullptr);
            return;
        }
        Vibration::setOutput([pad](int milliseconds) {
            if (pad->available()) pad->vibrate(kPadRumbleStrength, kPadRumbleStrength, milliseconds);
        });
    };
    std::string error;
    const WindowModule* module = loadWindowModule(error);
    if (!module) {
        std::fprintf(stderr, "citydrive: cannot open a window: %s; run `citydrive --headless` to play without one\n",
                     error.c_str());
        return 2;
    }
    const int status = o.screenshot ? module->renderScreenshot(p) : module->runWindowed(p);
    return rule.exitStatus(status);
}
#else
int runWindowedGame(const Options&, ScriptRunner*) {
    std::fprintf(stderr, "citydrive: this build has no window; run `citydrive --headless` instead\n");
    return 2;
}
#endif

} // namespace citydrive
