#pragma once
// A sound emitter on an object. play() plays its clip (restarting it), playOneShot() layers a
// clip over whatever plays. Playback itself is the platform's (AudioOutput); headless runs
// record what played (AudioSource::played()) so that tests can hear the game.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

namespace citydrive {

class AudioSource;

// Implemented by the platform layer.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void play(AudioSource& source, const AudioClip& clip, bool oneShot, float volume) = 0;
    virtual void stop(AudioSource& source) = 0;
    // Volume / pitch changed on a playing source.
    virtual void update(AudioSource& source) = 0;
    // The listener was paused or resumed (AudioListener.h): silence every sound, or let them
    // go on.
    virtual void setListenerPaused(bool paused) = 0;
};

struct PlayedSound {
    long frame;
    std::string objectPath;
    std::string clip;
    bool oneShot;
};

class AudioSource : public Component {
public:
    CITYDRIVE_COMPONENT(AudioSource);
    AudioClipPtr clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    float spatialBlend = 0;

    void play();
    void playOneShot(const AudioClipPtr& clip, float volumeScale = 1);
    void stop();
    bool isPlaying() const;
    // Applies volume/pitch changes to a playing sound.
    void refresh();

    static void setOutput(AudioOutput* output);
    static AudioOutput* output();
    static const std::vector<PlayedSound>& played();
    static void clearPlayed();

    static void describe(TypeBuilder<AudioSource>& t);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    double startedAt_ = -1;
    float playingLength_ = 0;
    bool looping_ = false;
};

} // namespace citydrive
