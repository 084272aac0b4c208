#pragma once
// Plays its clip once when an animation event of its object calls PlayAudio.
#include "engine/Component.h"
#include "engine/audio/AudioSource.h"

namespace citydrive {

class SelectionModeSoundEvent : public Component {
public:
    CITYDRIVE_COMPONENT(SelectionModeSoundEvent);
    Ref<AudioSource> audioSource;
    AudioClipPtr audioClip;

    void PlayAudio() {
        if (auto* a = audioSource.get()) a->playOneShot(audioClip);
    }

    static void describe(TypeBuilder<SelectionModeSoundEvent>& t);
};

} // namespace citydrive
