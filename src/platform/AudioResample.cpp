/*
 * Walks through interleaved source frames at a fixed fractional stride and blends two neighbouring
 * frames for each output sample. Pitch is part of the stride, so a higher pitch gives a shorter
 * result.
 */
#include "platform/AudioResample.h"

#include <algorithm>
#include <cmath>

namespace citydrive {

std::vector<std::int16_t> resampleClip(const AudioClip& clip, float pitch, int rate, int channels) {
    std::vector<std::int16_t> out;
    const int inCh = std::max(1, clip.channels);
    const std::size_t frames = clip.samples.size() / static_cast<std::size_t>(inCh);
    if (frames == 0 || rate <= 0 || channels <= 0 || clip.sampleRate <= 0) return out;
    // The lower bound keeps the stride above 0, which the division for the output length needs.
    const double p = std::clamp(static_cast<double>(pitch), 0.05, 20.0);
    // Source frames advanced per output frame.
    const double step = static_cast<double>(clip.sampleRate) * p / static_cast<double>(rate);
    // 1000 frames at 22050 Hz, played at pitch 1 on a 44100 Hz device, give a stride of 0.5 and
    // 2000 output frames. Rounding down keeps the read position inside the clip.
    const auto outFrames = static_cast<std::size_t>(std::floor(static_cast<double>(frames) / step));
    out.resize(outFrames * static_cast<std::size_t>(channels));
    for (std::size_t f = 0; f < outFrames; ++f) {
        const double pos = static_cast<double>(f) * step;
        const auto i0 = static_cast<std::size_t>(pos);
        // The last frame has no successor and is blended with itself.
        const std::size_t i1 = std::min(i0 + 1, frames - 1);
        const double t = pos - static_cast<double>(i0);
        for (int c = 0; c < channels; ++c) {
            // Surplus output channels repeat the last source channel; surplus source channels are
            // dropped.
            const int src = std::min(c, inCh - 1);
            const double a = clip.samples[i0 * static_cast<std::size_t>(inCh) + static_cast<std::size_t>(src)];
            const double b = clip.samples[i1 * static_cast<std::size_t>(inCh) + static_cast<std::size_t>(src)];
            out[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                static_cast<std::int16_t>(std::lround(a + (b - a) * t));
        }
    }
    return out;
}

} // namespace citydrive
