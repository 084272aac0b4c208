#pragma once
// The characters' sounds. The hero's (`CorvanSound`): punch, shot (with a muzzle flash copied
// at the muzzle, gone 0.15 s later), jump on one source, crouch on a second one that
// PlayJumpSoundsTOP stops. The dog's (`PeskoDogSound`): its jump, and a stop. `DogAnimation`
// only carries the dog's animator and an animation speed for the scene.
#include "engine/Component.h"
#include "engine/audio/AudioSource.h"
#include "engine/animation/Animator.h"

namespace citydrive {

class CorvanSound : public Component {
public:
    CITYDRIVE_COMPONENT(CorvanSound);
    Ref<AudioSource> corvanAudioSource;
    Ref<AudioSource> corvanJumpAudioSource;
    AudioClipPtr punch, shoot, jump, crouch;
    Ref<GameObject> bulletParticalEffect;
    Ref<GameObject> bulletParticalEffectPoint;

    void PlayPunchSound();
    void PlayShootSound();
    void PlayJumpSound();
    void PlayCrouchSound();
    void PlayJumpSoundsTOP();

    static void describe(TypeBuilder<CorvanSound>& t);
};

class PeskoDogSound : public Component {
public:
    CITYDRIVE_COMPONENT(PeskoDogSound);
    Ref<AudioSource> peskoAudioSource;
    AudioClipPtr jump;

    void PlayJumpSound();
    void PlayJumpSoundsTOP();

    static void describe(TypeBuilder<PeskoDogSound>& t);
};

class DogAnimation : public Component {
public:
    CITYDRIVE_COMPONENT(DogAnimation);
    Ref<GameObject> dog;
    Ref<Animator> animator;
    float animationSpeed = 1;

    static void describe(TypeBuilder<DogAnimation>& t);
};

} // namespace citydrive
