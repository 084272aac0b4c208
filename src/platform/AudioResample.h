#pragma once
// Converts a clip to the audio device's rate and channel count at a pitch (playback speed):
// linear interpolation, mono spread to every channel.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace citydrive {

std::vector<std::int16_t> resampleClip(const AudioClip& clip, float pitch, int deviceRate, int deviceChannels);

} // namespace citydrive
