#pragma once
// The loudness of the whole game, on top of every source's own volume: the setting
// "audio.volume" (settings.json), 0 silent to 1 full. The platform's audio output applies it.
namespace citydrive {

class MasterVolume {
public:
    static float get();
    // Kept for the next run; values outside 0..1 are refused (returns false).
    static bool set(float volume);
    // Declares "audio.volume" (the engine's registration calls it).
    static void declareSettings();
};

} // namespace citydrive
