/*
 * Plays one voice clip for each countdown step. The four registered operations hand their clip and
 * its field name to playOnce, which does the checking and the playing.
 */
#include "game/missions/CountDownSound.h"

#include "engine/TypeBuilder.h"
#include "game/missions/MissionObjects.h"

namespace citydrive {

void CountDownSound::describe(TypeBuilder<CountDownSound>& t) {
    t.field("audioSource", &CountDownSound::audioSource)
        .field("one", &CountDownSound::one)
        .field("two", &CountDownSound::two)
        .field("three", &CountDownSound::three)
        .field("go", &CountDownSound::go)
        .op("PlayThree", &CountDownSound::PlayThree)
        .op("PlayTwo", &CountDownSound::PlayTwo)
        .op("PlayOne", &CountDownSound::PlayOne)
        .op("Playgo", &CountDownSound::Playgo);
}

// The clip is checked before the source, so when both are unset only the clip is reported. The
// field name should match the one in describe, or the warning points to the wrong field.
void CountDownSound::playOnce(const AudioClipPtr& clip, const char* field) {
    if (!clip) missions::warnMissing(*this, field);
    else if (auto* source = audioSource.get()) source->playOneShot(clip);
    else missions::warnMissing(*this, "audioSource");
}

void CountDownSound::PlayThree() { playOnce(three, "three"); }
void CountDownSound::PlayTwo() { playOnce(two, "two"); }
void CountDownSound::PlayOne() { playOnce(one, "one"); }
void CountDownSound::Playgo() { playOnce(go, "go"); }

} // namespace citydrive
