#pragma once
// A short sound when an interface window comes up: each time its object is shown (after the
// scene's first moment, so a window shown from the start is silent) it plays `clip` once on its
// own audio source. The won and lost stings of the missions and the race, and the phone that
// rings when a call window opens.
#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

namespace citydrive {

class StingOnShow : public Component {
public:
    CITYDRIVE_COMPONENT(StingOnShow);
    AudioClipPtr clip;
    float volume = 1;

    static void describe(TypeBuilder<StingOnShow>& t);

protected:
    void onEnable() override;
};

} // namespace citydrive
