#include "app/WindowedDriver.h"

#include "app/StopRule.h"
#include "app/WindowSettings.h"
#include "packages/vibration/Vibration.h"

#include <cstdio>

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
    const int status = o.screenshot ? renderScreenshot(p) : runWindowed(p);
    return rule.exitStatus(status);
}
#else
int runWindowedGame(const Options&, ScriptRunner*) {
    std::fprintf(stderr, "citydrive: this build has no window; run `citydrive --headless` instead\n");
    return 2;
}
#endif

} // namespace citydrive
