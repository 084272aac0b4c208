/*
 * Adds the four advertising components to TypeRegistry, one call per class, as a step of
 * registerGameTypes().
 */
#include "game/ads/AdTypes.h"

#include "engine/TypeBuilder.h"
#include "game/ads/AdMobManager.h"
#include "game/ads/AdsTimmer.h"
#include "game/ads/RewardedAdsScript.h"
#include "game/ads/RigidbodyPause.h"

namespace citydrive {

void registerAdTypes() {
    TypeRegistry::add<AdMobManager>();
    TypeRegistry::add<RewardedAdsScript>();
    TypeRegistry::add<AdsTimmer>();
    TypeRegistry::add<RigidbodyPause>();
}

} // namespace citydrive
