#pragma once
// The countdown's voice: the countdown display's animation calls these at its key frames.
#include "engine/Component.h"
#include "engine/audio/AudioSource.h"

namespace citydrive {

class CountDownSound : public Component {
public:
    CITYDRIVE_COMPONENT(CountDownSound);
    Ref<AudioSource> audioSource;
    AudioClipPtr one, two, three, go;

    void PlayThree();
    void PlayTwo();
    void PlayOne();
    void Playgo();

    static void describe(TypeBuilder<CountDownSound>& t);

private:
    void playOnce(const AudioClipPtr& clip, const char* field);
};

} // namespace citydrive
