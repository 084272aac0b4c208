/*
 * Plays the characters' one-shot clips through a shared helper that checks source and clip first.
 * The hero's shot also spawns a short-lived flash, independent of whether its sound could play.
 * The play and stop methods are registered by name in describe, next to the references they need.
 * Stopping acts on a whole audio source, so which clips it cuts depends on the source each method
 * plays through.
 */
#include "game/characters/CharacterSounds.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TypeBuilder.h"
#include "engine/World.h"

namespace citydrive {
namespace {
constexpr float kFlashSeconds = 0.15f;

// A missing source or clip costs only the sound: the warning names the component type, object path
// and action, and the caller carries on.
void playOnce(const Ref<AudioSource>& source, const AudioClipPtr& clip, const Component& owner, const char* what) {
    AudioSource* s = source.get();
    if (!s || !clip) {
        Log::warning(owner.typeName() + " at " + owner.gameObject().path() + ": no source or clip for " + what);
        return;
    }
    s->playOneShot(clip);
}
} // namespace

void CorvanSound::PlayPunchSound() { playOnce(corvanAudioSource, punch, *this, "the punch"); }

void CorvanSound::PlayShootSound() {
    playOnce(corvanAudioSource, shoot, *this, "the shot");
    const GameObject* effect = bulletParticalEffect.get();
    const GameObject* point = bulletParticalEffectPoint.get();
    // Unlike a missing clip, a missing effect or muzzle point is skipped without a log line.
    if (!effect || !point) return;
    // The copy takes only the muzzle's position; the identity rotation means it does not turn with
    // the weapon.
    GameObject* flash = World::instantiate(*effect, point->transform().position(), math::identity());
    // The copy must be active to show even if its template is kept inactive.
    flash->setActive(true);
    // A flash lasts a moment: every shot would otherwise leave its effect (and its light) behind.
    World::destroy(flash, kFlashSeconds);
}

void CorvanSound::PlayJumpSound() { playOnce(corvanAudioSource, jump, *this, "the jump"); }

// Crouch has its own source reference, so PlayJumpSoundsTOP can stop it without naming the source
// of punch, shot and jump.
void CorvanSound::PlayCrouchSound() { playOnce(corvanJumpAudioSource, crouch, *this, "the crouch"); }

void CorvanSound::PlayJumpSoundsTOP() {
    if (AudioSource* s = corvanJumpAudioSource.get()) s->stop();
}

void CorvanSound::describe(TypeBuilder<CorvanSound>& t) {
    t.field("corvanAudioSource", &CorvanSound::corvanAudioSource)
        .field("corvanJumpAudioSource", &CorvanSound::corvanJumpAudioSource)
        .field("punch", &CorvanSound::punch)
        .field("shoot", &CorvanSound::shoot)
        .field("jump", &CorvanSound::jump)
        .field("crouch", &CorvanSound::crouch)
        .field("bulletParticalEffect", &CorvanSound::bulletParticalEffect)
        .field("bulletParticalEffectPoint", &CorvanSound::bulletParticalEffectPoint)
        .op("PlayPunchSound", &CorvanSound::PlayPunchSound)
        .op("PlayShootSound", &CorvanSound::PlayShootSound)
        .op("PlayJumpSound", &CorvanSound::PlayJumpSound)
        .op("PlayCrouchSound", &CorvanSound::PlayCrouchSound)
        .op("PlayJumpSoundsTOP", &CorvanSound::PlayJumpSoundsTOP);
}

void PeskoDogSound::PlayJumpSound() { playOnce(peskoAudioSource, jump, *this, "the jump"); }

void PeskoDogSound::PlayJumpSoundsTOP() {
    if (AudioSource* s = peskoAudioSource.get()) s->stop();
}

void PeskoDogSound::describe(TypeBuilder<PeskoDogSound>& t) {
    t.field("peskoAudioSource", &PeskoDogSound::peskoAudioSource)
        .field("jump", &PeskoDogSound::jump)
        .op("PlayJumpSound", &PeskoDogSound::PlayJumpSound)
        .op("PlayJumpSoundsTOP", &PeskoDogSound::PlayJumpSoundsTOP);
}

void DogAnimation::describe(TypeBuilder<DogAnimation>& t) {
    t.field("dog", &DogAnimation::dog).field("animator", &DogAnimation::animator).field("animationSpeed", &DogAnimation::animationSpeed);
}

} // namespace citydrive
