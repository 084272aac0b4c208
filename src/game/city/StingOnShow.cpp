/*
 * Plays the clip from onEnable(), so hiding and showing the object again plays it again.
 */
#include "game/city/StingOnShow.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/TypeBuilder.h"
#include "engine/audio/AudioSource.h"

namespace citydrive {
namespace {
constexpr double kSceneStart = 0.1; // seconds after a scene loads in which nothing stings
}

void StingOnShow::onEnable() {
    // Counted from the scene's load: an object enabled at 0.05 s stays silent, one at 0.1 s
    // sounds.
    if (!clip || Time::timeSinceLevelLoad() < kSceneStart) return;
    if (auto* source = getComponent<AudioSource>()) source->playOneShot(clip, volume);
}

void StingOnShow::describe(TypeBuilder<StingOnShow>& t) { t.field("clip", &StingOnShow::clip).field("volume", &StingOnShow::volume); }

} // namespace citydrive
