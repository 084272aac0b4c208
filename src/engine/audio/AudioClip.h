#pragma once
// A sound loaded by name from assets/sounds/<name>.wav (16-bit PCM, mono or stereo).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace citydrive {

class AudioClip {
public:
    static constexpr const char* kResourceKind = "sound"; // what a clip field names (type dump)

    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<std::int16_t> samples; // interleaved

    float length() const {
        return sampleRate > 0 && channels > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate * channels) : 0;
    }

    // Cached by name; nullptr (logged) when missing or not a PCM WAV file.
    static std::shared_ptr<const AudioClip> load(std::string_view name);
    // Parses WAV bytes; nullptr when they are not 16-bit PCM.
    static std::shared_ptr<AudioClip> fromWav(std::string name, const std::string& bytes);
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace citydrive
