/*
 * Each reward method writes AdMobManager's static state, the offer's number (1 dog, 2 motorbike)
 * and its unlock flag, and describe() publishes both methods by name.
 */
#include "game/vehicles/UnlockStandIn.h"

#include "engine/Log.h"
#include "engine/TypeBuilder.h"
#include "game/ads/AdMobManager.h"

namespace citydrive {

void UnlockStandIn::RewardDog() {
    AdMobManager::whichAds = 1;
    AdMobManager::dogController = true;
    Log::info("Unlock stand-in: dog unlock raised");
}

void UnlockStandIn::RewardBike() {
    AdMobManager::whichAds = 2;
    AdMobManager::bikeController = true;
    Log::info("Unlock stand-in: motorbike unlock raised");
}

void UnlockStandIn::describe(TypeBuilder<UnlockStandIn>& t) {
    t.op("RewardDog", &UnlockStandIn::RewardDog).op("RewardBike", &UnlockStandIn::RewardBike);
}

} // namespace citydrive
