// Clips converted for the sound device: the device's rate and channel count, pitch as
// playback speed (a higher pitch plays shorter), mono spread to both channels, and samples
// between the source's interpolated.
#include <gtest/gtest.h>

#include "platform/AudioResample.h"

using namespace citydrive;

namespace {

AudioClip clipOf(int rate, int channels, std::vector<std::int16_t> samples) {
    AudioClip c;
    c.sampleRate = rate;
    c.channels = channels;
    c.samples = std::move(samples);
    return c;
}

TEST(AudioResample, LengthFollowsTheRatesAndThePitch) {
    const AudioClip second = clipOf(22050, 1, std::vector<std::int16_t>(22050, 100));
    struct Case {
        float pitch;
        int deviceRate, deviceChannels;
        std::size_t samples;
    } cases[] = {
        {1, 22050, 1, 22050},   // as it is
        {1, 44100, 2, 88200},   // twice the rate, two channels
        {2, 44100, 2, 44100},   // an octave up: half a second
        {0.5f, 44100, 1, 88200}, // an octave down: two seconds
    };
    for (const Case& c : cases)
        EXPECT_EQ(resampleClip(second, c.pitch, c.deviceRate, c.deviceChannels).size(), c.samples)
            << "pitch " << c.pitch << " at " << c.deviceRate << " Hz, " << c.deviceChannels << " channels";
}

TEST(AudioResample, MonoGoesToBothChannelsAndInBetweenSamplesAreInterpolated) {
    const AudioClip ramp = clipOf(100, 1, {0, 1000, 2000, 3000});
    const auto out = resampleClip(ramp, 1, 200, 2);
    ASSERT_EQ(out.size(), 16u);
    const std::int16_t want[] = {0, 0, 500, 500, 1000, 1000, 1500, 1500, 2000, 2000, 2500, 2500, 3000, 3000, 3000, 3000};
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], want[i]) << "sample " << i;
}

TEST(AudioResample, StereoKeepsItsChannelsApart) {
    const AudioClip stereo = clipOf(100, 2, {100, -100, 200, -200});
    const auto out = resampleClip(stereo, 1, 100, 2);
    EXPECT_EQ(out, (std::vector<std::int16_t>{100, -100, 200, -200}));
}

TEST(AudioResample, AnEmptyOrBrokenClipGivesNoSound) {
    EXPECT_TRUE(resampleClip(clipOf(44100, 1, {}), 1, 44100, 2).empty());
    EXPECT_TRUE(resampleClip(clipOf(0, 1, {1, 2, 3}), 1, 44100, 2).empty());
}

} // namespace
