#pragma once
// Drives the second ad service, the video network (packages/ads/VideoAds.h): when its scene
// starts it registers itself as the service's listener (once) and initialises the service with
// `gameId` (the game's seven-digit id at the network) and `testMode`; when it is destroyed it
// unregisters. Its two placements are scene data: `myPlacementId` for the rewarded video,
// `myPlacementNonId` for the timed one.
//
//   ShowNonRewardedAds / ShowRewardedVideo(n): shows its placement if it is ready, else logs
//     "Rewarded video is not ready at the moment! Please try again later!"; n changes nothing
//   a video finished: failed -> warning "The ad did not finish due to an error."; finished ->
//     warning "you got reward." and 200 added to "ToatlMoney"; skipped -> nothing
// Only the finished notification does anything. As the one listener of the service, it pays
// 200 exactly once per finished video, whichever placement played it.
#include <string>

#include "engine/Component.h"
#include "packages/ads/VideoAds.h"

namespace citydrive {

class RewardedAdsScript : public Component, public VideoAdListener {
public:
    CITYDRIVE_COMPONENT(RewardedAdsScript);
    static constexpr int kVideoReward = 200;

    std::string gameId;
    std::string myPlacementId;
    std::string myPlacementNonId;
    bool testMode = false;

    void ShowNonRewardedAds();
    void ShowRewardedVideo(int rewardnumber);

    void onVideoAdReady(const std::string& placementId) override;
    void onVideoAdError(const std::string& message) override;
    void onVideoAdStart(const std::string& placementId) override;
    void onVideoAdFinish(const std::string& placementId, VideoAdResult result) override;

    static void describe(TypeBuilder<RewardedAdsScript>& t);

protected:
    void start() override;
    void onDestroy() override;

private:
    void showIfReady(const std::string& placementId);
};

} // namespace citydrive
