#pragma once
// Start-up and reset of the engine as a whole.
#include <cstdint>

namespace citydrive {

class Engine {
public:
    // Puts every process-wide value back to its state at start: the world and its scenes,
    // waiting main-thread deliveries, time, the time scale and pauses of game time, input,
    // scene loads, the frame loop's clock, application settings (quality, frame rate, quit),
    // the random source, and every ProcessValue: the game's and the packages' flags and single
    // instances, the screen size, the assets folder, the audio and vibration outputs, pauses of
    // the audio listener, the loaded sounds, physics gravity and layer collisions, the
    // immediate-mode interface; the settings (their defaults, no file in use, no override);
    // cached templates, recorded sounds, the log and its capacity.
    // Kept on purpose: the registered component types and the frame systems (parts of the
    // engine, not values), whether the run is headless and where the log is echoed (how the
    // process was started), caches of meshes built from code, transform versions (they only
    // grow, so that no cache ever sees an old version again) and the save store (tests open
    // their own).
    static void resetAll();
};

} // namespace citydrive
