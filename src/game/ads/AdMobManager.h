#pragma once
// The ad manager's process-wide values. A rewarded video that pays out raises one of the two
// one-shot unlocks; the hero-and-dog swap and vehicle entry poll them every frame and clear the
// flag when they act on it. They outlive scene loads, not the process, and are never saved.
// The manager component itself (banner, interstitial, rewarded video) is declared with them here.
#include "engine/Component.h"
#include "engine/ProcessValue.h"

namespace citydrive {

class AdMobManager : public Component {
public:
    CITYDRIVE_COMPONENT(AdMobManager);

    // What the last rewarded-video request is to unlock: 1 the dog, 2 the motorbike.
    static inline ProcessValue<int> whichAds{0};
    // A dog swap, or one motorbike ride, is waiting to be taken.
    static inline ProcessValue<bool> dogController{false};
    static inline ProcessValue<bool> bikeController{false};
};

} // namespace citydrive
