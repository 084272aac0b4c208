#pragma once
// Start-up and reset of the engine as a whole.
#include <cstdint>

namespace citydrive {

class Engine {
public:
    // Puts every process-wide part of the engine back to its state at start: the world and
    // its scenes, time, input, scene loads, the frame loop, application settings, the random
    // source, the game's process-wide values, cached templates, recorded sounds and the log.
    // The save store is left alone (tests open their own).
    static void resetAll();
};

} // namespace citydrive
