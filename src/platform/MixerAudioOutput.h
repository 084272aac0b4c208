#pragma once
// Sound playback on SDL2_mixer: each source's own sound (play) on a channel of its own,
// one-shots layered on free channels, volume per channel, pitch by resampling (cached per
// clip and pitch step), looping. A looping sound whose pitch changes continues from where it
// was, so an engine note glides instead of restarting.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/audio/AudioSource.h"

struct Mix_Chunk;

namespace citydrive {

class MixerAudioOutput : public AudioOutput {
public:
    MixerAudioOutput() = default;
    ~MixerAudioOutput() override;
    MixerAudioOutput(const MixerAudioOutput&) = delete;
    MixerAudioOutput& operator=(const MixerAudioOutput&) = delete;

    // Opens the audio device; false when there is none: the game plays silent, and one log line
    // says "Sound is off" and why (the sound libraries themselves are kept quiet).
    bool open();
    void close();
    // Pauses every channel (focus lost, background) or resumes them. A sound started while
    // paused waits, paused, for the resume.
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    // The game's listener paused (a full-screen ad): silent like the pause above; the channels
    // play again when neither holds them.
    void setListenerPaused(bool paused) override;
    // Channels playing a sound, and those of them that can be heard (not paused).
    int playingChannels() const;
    int audibleChannels() const;

    void play(AudioSource& source, const AudioClip& clip, bool oneShot, float volume) override;
    void stop(AudioSource& source) override;
    void update(AudioSource& source) override;

private:
    struct Pcm {
        std::vector<std::int16_t> samples;
    };
    struct Voice {
        Ref<AudioSource> source;
        const AudioClip* clip = nullptr;
        int channel = -1;
        float pitchStep = 1;
        bool loop = false;
        std::uint64_t startedMs = 0;
        std::size_t startFrame = 0;     // frame of the pitched data the chunk starts at
        std::vector<std::int16_t> rotated; // the chunk's data when started mid-loop
        Mix_Chunk* chunk = nullptr;     // owned when rotated is used
    };

    const Pcm& pcm(const AudioClip& clip, float pitchStep);
    Mix_Chunk* chunkFor(const AudioClip& clip, float pitchStep);
    void startVoice(Voice& v, const AudioClip& clip, float pitchStep, std::size_t fromFrame, float volume);
    void releaseVoice(Voice& v);
    Voice* voiceOf(const AudioSource& source);

    // Pauses or resumes every channel when the silence changed from `wasSilent`.
    void applyPause(bool wasSilent);
    // Starts a sound on a channel (-1: any free one); the channel, or -1.
    int playOn(int channel, Mix_Chunk* chunk, int loops);

    bool open_ = false;
    bool paused_ = false;
    bool listenerPaused_ = false;
    int rate_ = 44100, channels_ = 2;
    std::map<std::pair<const AudioClip*, int>, std::unique_ptr<Pcm>> pcm_;
    std::map<std::pair<const AudioClip*, int>, Mix_Chunk*> chunks_;
    std::map<std::uintptr_t, Voice> voices_; // by source instance id
};

} // namespace citydrive
