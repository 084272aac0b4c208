/*
 * Hands each frame's update to HouseAds::tick(); no fields are described to the engine.
 */
#include "packages/ads/HouseAdServer.h"

#include "engine/TypeBuilder.h"
#include "packages/ads/HouseAds.h"

namespace citydrive {

void HouseAdServer::update() { HouseAds::tick(); }

void HouseAdServer::describe(TypeBuilder<HouseAdServer>&) {}

} // namespace citydrive
