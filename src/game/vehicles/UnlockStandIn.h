#pragma once
// Stands in for the rewarded video of the dog and motorbike offer panels until the ad
// manager takes their buttons: RewardDog / RewardBike raise the unlock that a paid-out video
// raises (AdMobManager::dogController / bikeController), which the swap and vehicle entry
// consume on the next frame.
#include "engine/Component.h"

namespace citydrive {

class UnlockStandIn : public Component {
public:
    CITYDRIVE_COMPONENT(UnlockStandIn);

    void RewardDog();
    void RewardBike();

    static void describe(TypeBuilder<UnlockStandIn>& t);
};

} // namespace citydrive
