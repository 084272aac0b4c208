/*
 * Requests, shows and hides three kinds of ad and turns a paid-out video into an unlock. The ad
 * objects sit in static members, so every manager works on the same banner, interstitial and
 * video. Loading and showing are separate steps: start() requests, and a later show call checks
 * isLoaded() and requests again if needed. Handlers capture the manager, go on just before a show
 * and come off in onDestroy().
 */
#include "game/ads/AdMobManager.h"

#include <charconv>

#include "engine/Log.h"
#include "engine/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gui.h"

namespace citydrive {
namespace {

// The plain request: no keywords, no targeting, no test devices.
AdRequest plainRequest() { return AdRequest::Builder().build(); }

// The amount as the default decimal form writes it: "1", "2.5".
std::string amountText(double amount) {
    // to_chars writes no terminating zero, so the string is built from the range that ends at
    // r.ptr. The shortest form of a double fits well within 64 characters.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, amount);
    return std::string(buf, r.ptr);
}

// The debug panel: 100x60 buttons placed in screen pixels from the top-left.
constexpr float kButtonWidth = 100;
constexpr float kButtonHeight = 60;
struct DebugButtonSpot {
    const char* text;
    float x, y;
    void (AdMobManager::*action)(); // nullptr: drawn, does nothing
};
const DebugButtonSpot kDebugPanel[] = {
    {"Load Full", 20, 0, &AdMobManager::loadInterstitial},  {"Load Video", 20, 80, &AdMobManager::loadRewardVideo},
    {"Show Banner", 20, 160, nullptr},                       {"Show Full", 200, 0, &AdMobManager::showInterstitial},
    {"Show Video", 200, 80, nullptr},                        {"Hide Banner", 200, 160, &AdMobManager::hideBannerAd},
};

} // namespace

void AdMobManager::awake() { _AdMobInstance = Ref<AdMobManager>(this); }

void AdMobManager::start() {
    loadRewardVideo();
    loadInterstitial();
    showBannerAd();
}

void AdMobManager::onDestroy() {
    // The ad objects can outlive this manager, so a handler left on them would call into a
    // destroyed object.
    if (RewardBasedVideoAd* video = rewardBasedVideo.get()) video->onAdRewarded().remove(*this);
    if (InterstitialAd* ad = interstitial.get().get()) {
        ad->onAdOpening().remove(*this);
        ad->onAdClosed().remove(*this);
    }
    // A later manager may already hold the slot: with A made, then B, destroying A leaves B in
    // place.
    if (_AdMobInstance.get().get() == this) _AdMobInstance = Ref<AdMobManager>();
}

void AdMobManager::loadRewardVideo() {
    // The pointer owns nothing: it is the address of the process's single video object.
    rewardBasedVideo = &RewardBasedVideoAd::instance();
    rewardBasedVideo.get()->loadAd(plainRequest(), rewardVideoAdId);
}

void AdMobManager::loadInterstitial() {
    // The new object carries no handlers yet, so they have to be attached again before it is
    // shown.
    interstitial = std::make_shared<InterstitialAd>(interstitialAdId);
    interstitial.get()->loadAd(plainRequest());
}

void AdMobManager::showBannerAd() {
    // The banner made before (this scene's or an earlier one's) goes: one banner on the screen.
    bannerView = nullptr;
    if (isOnTop) bannerView = std::make_shared<BannerView>(bannerAdId, AdSize::banner(), 2, 50);
    else bannerView = std::make_shared<BannerView>(bannerAdId, AdSize::smartBanner(), AdPosition::Bottom);
    bannerView.get()->loadAd(plainRequest());
}

void AdMobManager::hideBannerAd() {
    if (BannerView* b = bannerView.get().get()) b->hide();
}

void AdMobManager::showInterstitial() {
    // Past this line the slot holds an ad, which attachInterstitialHandlers() relies on when it
    // dereferences it.
    if (!interstitial.get() || !interstitial.get()->isLoaded()) loadInterstitial();
    // Attached before the show, so that a network that reports the opening at once is heard.
    attachInterstitialHandlers();
    interstitial.get()->show();
}

void AdMobManager::attachInterstitialHandlers() {
    InterstitialAd& ad = *interstitial.get();
    if (!ad.onAdOpening().has(*this)) ad.onAdOpening().add(*this, [this] { onInterstitialEvent(); });
    if (!ad.onAdClosed().has(*this)) ad.onAdClosed().add(*this, [this] { onInterstitialCloseEvent(); });
}

void AdMobManager::showRewardVideo(int ads) {
    // Stored before the loaded check, so a request that only starts a load still decides what the
    // next reward unlocks.
    whichAds = ads;
    RewardBasedVideoAd* video = rewardBasedVideo.get();
    if (!video || !video->isLoaded()) {
        loadRewardVideo();
        return;
    }
    if (!video->onAdRewarded().has(*this))
        video->onAdRewarded().add(*this, [this](const AdReward& reward) { onRewardedVideoEvent(reward); });
    video->show();
}

void AdMobManager::onRewardedVideoEvent(const AdReward& reward) {
    Log::info("User rewarded with: " + amountText(reward.amount) + " " + reward.type);
    // Assigning true adds one to the flag's count: two payouts with whichAds 1 raise
    // dogController.waiting() by 2.
    if (whichAds == 1) dogController = true;
    if (whichAds == 2) bikeController = true;
}

void AdMobManager::onInterstitialEvent() { Log::info("OnAdLoaded event received."); }
void AdMobManager::onInterstitialCloseEvent() { Log::info("OnAdLoaded event received."); }

void AdMobManager::onGui() {
    if (!isDebug) return;
    const float screenHeight = Canvas::screenSize().y;
    // A spot's y is the button's top edge, counted down from the top of the screen: at a height of
    // 720, y 80 gives a bottom edge of 720 - 80 - 60 = 580.
    for (const DebugButtonSpot& b : kDebugPanel) {
        // Gui rectangles are from the bottom-left.
        const Rect r{b.x, screenHeight - b.y - kButtonHeight, kButtonWidth, kButtonHeight};
        // The button call stands first in the condition, so an entry without an action is still
        // drawn.
        if (Gui::button(r, b.text) && b.action) (this->*b.action)();
    }
}

void AdMobManager::describe(TypeBuilder<AdMobManager>& t) {
    t.field("bannerAdId", &AdMobManager::bannerAdId)
        .field("interstitialAdId", &AdMobManager::interstitialAdId)
        .field("rewardVideoAdId", &AdMobManager::rewardVideoAdId)
        .field("isDebug", &AdMobManager::isDebug)
        .field("isOnTop", &AdMobManager::isOnTop)
        .op("loadRewardVideo", &AdMobManager::loadRewardVideo)
        .op("loadInterstitial", &AdMobManager::loadInterstitial)
        .op("showBannerAd", &AdMobManager::showBannerAd)
        .op("hideBannerAd", &AdMobManager::hideBannerAd)
        .op("showInterstitial", &AdMobManager::showInterstitial)
        .op("showRewardVideo", &AdMobManager::showRewardVideo);
}

} // namespace citydrive
