/*
 * Connects a scene to the video service: both public show methods pass through one readiness
 * check, and the service answers through the listener methods. Showing a video pays nothing by
 * itself; the money is added when the finish notification arrives.
 */
#include "game/ads/RewardedAdsScript.h"

#include "engine/Log.h"
#include "engine/TypeBuilder.h"
#include "game/state/SavedKeys.h"

namespace citydrive {

void RewardedAdsScript::start() {
    // Registered before the service is initialised, so a notification sent during initialisation
    // already finds its listener.
    VideoAds::addListener(*this);
    VideoAds::initialize(gameId, testMode);
}

void RewardedAdsScript::onDestroy() { VideoAds::removeListener(*this); }

void RewardedAdsScript::showIfReady(const std::string& placementId) {
    // A placement that is not ready is neither queued nor retried; the caller has to ask again.
    if (VideoAds::isReady(placementId)) VideoAds::show(placementId);
    else Log::info("Rewarded video is not ready at the moment! Please try again later!");
}

void RewardedAdsScript::ShowNonRewardedAds() { showIfReady(myPlacementNonId); }

void RewardedAdsScript::ShowRewardedVideo(int) { showIfReady(myPlacementId); }

// Readiness is asked for at show time, so this notification has no state to update.
void RewardedAdsScript::onVideoAdReady(const std::string&) {}
void RewardedAdsScript::onVideoAdError(const std::string&) {}
void RewardedAdsScript::onVideoAdStart(const std::string&) {}

void RewardedAdsScript::onVideoAdFinish(const std::string&, VideoAdResult result) {
    switch (result) {
    case VideoAdResult::Failed: Log::warning("The ad did not finish due to an error."); break;
    case VideoAdResult::Finished:
        Log::warning("you got reward.");
        SavedProgress::addMoney(kVideoReward);
        break;
    case VideoAdResult::Skipped: break;
    }
}

void RewardedAdsScript::describe(TypeBuilder<RewardedAdsScript>& t) {
    t.field("gameId", &RewardedAdsScript::gameId)
        .field("myPlacementId", &RewardedAdsScript::myPlacementId)
        .field("myPlacementNonId", &RewardedAdsScript::myPlacementNonId)
        .field("testMode", &RewardedAdsScript::testMode)
        .op("ShowNonRewardedAds", &RewardedAdsScript::ShowNonRewardedAds)
        .op("ShowRewardedVideo", &RewardedAdsScript::ShowRewardedVideo);
}

} // namespace citydrive
