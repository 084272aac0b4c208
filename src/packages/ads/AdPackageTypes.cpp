/*
 * Registers the two house ad components and then declares the ad settings, all in one call.
 */
#include "packages/ads/AdPackageTypes.h"

#include "engine/TypeBuilder.h"
#include "packages/ads/AdServiceSettings.h"
#include "packages/ads/HouseAdServer.h"
#include "packages/ads/HouseAdView.h"

namespace citydrive {
void registerAdPackageTypes() {
    TypeRegistry::add<HouseAdView>();
    TypeRegistry::add<HouseAdServer>();
    AdServiceSettings::declareSettings();
}
} // namespace citydrive
