#include "app/WindowedDriver.h"

#include <cstdio>
#include <optional>

#include "driver/script/Script.h"
#include "app/ScriptFile.h"
#include "packages/vibration/Vibration.h"

#ifdef CITYDRIVE_HAS_PLATFORM
#include "platform/PlatformDriver.h"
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
} // namespace

int runWindowedGame(const Options& o) {
    std::optional<ScriptRunner> runner;
    if (!loadScriptFile(o, runner)) return 2;
    PlatformOptions p;
    p.width = o.width;
    p.height = o.height;
    p.fullscreen = o.fullscreen;
    p.screenshot = o.screenshot;
    long frame = 0;
    if (runner || o.frames) {
        // A script or a frame count ends the run; without either the player does.
        p.beforeFrame = [&] {
            if (o.frames && frame >= *o.frames) return false;
            ++frame;
            if (!runner) return true;
            const auto s = runner->beforeFrame();
            return s == ScriptRunner::Status::Running || (s == ScriptRunner::Status::Done && o.frames);
        };
    }
    if (runner) p.afterQuit = [&] { runner->afterQuit(); };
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
    const int status = o.screenshot ? renderScreenshot(p) : runWindowed(p);
    if (runner && runner->status() == ScriptRunner::Status::Failed) {
        std::fprintf(stderr, "citydrive: %s\n", runner->failure().c_str());
        return 1;
    }
    return status;
}
#else
int runWindowedGame(const Options&) {
    std::fprintf(stderr, "citydrive: this build has no window; run `citydrive --headless` instead\n");
    return 2;
}
#endif

} // namespace citydrive
