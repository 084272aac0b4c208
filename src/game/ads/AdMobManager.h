#pragma once
// The ad manager of a scene that carries ads: the banner, the interstitial and the rewarded
// video of the mobile ads interface (packages/ads/MobileAds.h), with the scene's ad unit ids
// and banner form as scene data. It also owns the process-wide unlocks: a rewarded video that
// pays out raises the dog or the motorbike unlock, whichever the last request asked for
// (`whichAds` 1 or 2); the hero-and-dog swap and vehicle entry poll them every frame and clear
// one when they act on it (UnlockFlag.h). They outlive scene loads, not the process, and are
// never saved.
//
// When it is made it becomes `_AdMobInstance` (the manager made last), which it stops being
// when it is destroyed. When its scene starts it loads the rewarded video and an
// interstitial and shows a banner: the form by `isOnTop` (set: the standard 320x50 banner at
// (2, 50) from the screen's top-left; clear: a full-width banner at the bottom), replacing
// the banner of an earlier scene so that banners never pile up.
//
//   showRewardVideo(ads): whichAds = ads; not loaded: a new load, nothing shown; else the
//                         reward handler is attached (once) and the video shows
//   showInterstitial():   not loaded: a new interstitial replaces the old one and starts
//                         loading; the opening and closed handlers are attached to it (once)
//                         and either way it is asked to show
//   reward:               "User rewarded with: <amount> <type>"; whichAds 1 raises
//                         dogController, 2 bikeController, any other value nothing
// Its handlers run on the main thread and are detached when it is destroyed, so a reward pays
// out once per video and nothing calls a manager that is gone.
//
// While `isDebug` is set it draws six debug buttons (100x60 pixels, placed from the screen's
// top-left): "Load Full" (20, 0), "Load Video" (20, 80), "Show Banner" (20, 160), "Show Full"
// (200, 0), "Show Video" (200, 80), "Hide Banner" (200, 160); "Show Banner" and "Show Video"
// do nothing.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/ProcessValue.h"
#include "game/ads/UnlockFlag.h"
#include "packages/ads/MobileAds.h"

namespace citydrive {

class AdMobManager : public Component {
public:
    CITYDRIVE_COMPONENT(AdMobManager);

    std::string bannerAdId;
    std::string interstitialAdId;
    std::string rewardVideoAdId;
    bool isDebug = false;
    bool isOnTop = false;

    // The manager made last; empty once it is destroyed.
    static inline ProcessValue<Ref<AdMobManager>> _AdMobInstance{nullptr};
    // The rewarded video (the single one of the process), the banner and the interstitial
    // made last.
    static inline ProcessValue<RewardBasedVideoAd*> rewardBasedVideo{nullptr};
    static inline ProcessValue<std::shared_ptr<BannerView>> bannerView{nullptr};
    static inline ProcessValue<std::shared_ptr<InterstitialAd>> interstitial{nullptr};
    // What the last rewarded-video request is to unlock: 1 the dog, 2 the motorbike.
    static inline ProcessValue<int> whichAds{0};
    // A dog swap, or a motorbike ride, waits to be taken (one per paid-out video).
    static inline UnlockFlag dogController;
    static inline UnlockFlag bikeController;

    void loadRewardVideo();
    void loadInterstitial();
    void showBannerAd();
    void hideBannerAd();
    void showInterstitial();
    void showRewardVideo(int ads);

    // The handlers of the video's reward and of the interstitial's opening and closing.
    void onRewardedVideoEvent(const AdReward& reward);
    void onInterstitialEvent();
    void onInterstitialCloseEvent();

    static void describe(TypeBuilder<AdMobManager>& t);

protected:
    void awake() override;
    void start() override;
    void onGui() override;
    void onDestroy() override;

private:
    void attachInterstitialHandlers();
};

} // namespace citydrive
