/*
 * Keeps the whole game's loudness in one setting bounded to 0..1; an empty result from the
 * setting's set() counts as success.
 */
#include "engine/audio/MasterVolume.h"

#include "engine/settings/Settings.h"

namespace citydrive {
namespace {
Setting<float> volume{"audio.volume", 1.0f, "Loudness of the whole game, 0 silent to 1 full", between(0.0f, 1.0f)};
} // namespace

float MasterVolume::get() { return volume.get(); }
bool MasterVolume::set(float v) { return volume.set(v).empty(); }
void MasterVolume::declareSettings() { Settings::declare(volume); }

} // namespace citydrive
