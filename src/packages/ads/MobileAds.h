#pragma once
// The mobile ads interface the game drives: ad requests, a banner (a standard or a
// full-width one, at a named or a custom position), an interstitial and the single rewarded
// video, each with its events. What serves them is the network of MobileAdNetwork.h (the
// house network unless a phone build installed another).
//
// Events (AdEvent.h) reach their handlers on the main thread, at the frame's delivery point,
// whatever thread the network reports on; so an ad's state (isLoaded) may change before the
// event that tells of it arrives. An interstitial and a rewarded video show once: after a show
// they are no longer loaded until they are loaded again.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "packages/ads/AdEvent.h"
#include "packages/ads/MobileAdNetwork.h"

namespace citydrive {

class AdRequest {
public:
    class Builder {
    public:
        Builder& addKeyword(std::string keyword);
        Builder& addTestDevice(std::string deviceId);
        AdRequest build() const;

    private:
        std::vector<std::string> keywords_, testDevices_;
    };
    const std::vector<std::string>& keywords() const { return keywords_; }
    const std::vector<std::string>& testDevices() const { return testDevices_; }

private:
    std::vector<std::string> keywords_, testDevices_;
};

namespace ads_detail {
// What an ad shares with its network's callbacks: they may outlive the ad object.
struct AdState {
    std::atomic<bool> loaded{false};
    std::atomic<bool> loading{false};
    AdEvent<> onAdLoaded;
    AdEvent<std::string> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<> onAdStarted;
    AdEvent<AdReward> onAdRewarded;
    AdEvent<> onAdClosed;
    AdEvent<std::string> onAdFailedToShow;
};
AdCallbacks callbacksFor(const std::shared_ptr<AdState>& state);
} // namespace ads_detail

class BannerView {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    // At a custom position: the banner's top-left corner (x, y) from the screen's top-left.
    BannerView(std::string adUnitId, AdSize size, int x, int y);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    // Loads and, once loaded, shows it (a banner has no separate step that shows it).
    void loadAd(const AdRequest& request);
    void hide();
    void show();
    const BannerLayout& layout() const { return layout_; }
    const std::string& adUnitId() const { return unitId_; }
    bool isLoaded() const { return state_->loaded; }

    AdEvent<>& onAdLoaded() { return state_->onAdLoaded; }
    AdEvent<std::string>& onAdFailedToLoad() { return state_->onAdFailedToLoad; }

private:
    std::string unitId_;
    BannerLayout layout_;
    std::shared_ptr<ads_detail::AdState> state_ = std::make_shared<ads_detail::AdState>();
    std::unique_ptr<AdUnitHandle> handle_;
};

class InterstitialAd {
public:
    explicit InterstitialAd(std::string adUnitId);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    void loadAd(const AdRequest& request);
    bool isLoaded() const { return state_->loaded; }
    // Shows it if it has loaded; otherwise nothing shows and onAdFailedToShow follows.
    void show();
    const std::string& adUnitId() const { return unitId_; }

    AdEvent<>& onAdLoaded() { return state_->onAdLoaded; }
    AdEvent<std::string>& onAdFailedToLoad() { return state_->onAdFailedToLoad; }
    AdEvent<>& onAdOpening() { return state_->onAdOpening; }
    AdEvent<>& onAdClosed() { return state_->onAdClosed; }
    AdEvent<std::string>& onAdFailedToShow() { return state_->onAdFailedToShow; }

private:
    std::string unitId_;
    std::shared_ptr<ads_detail::AdState> state_ = std::make_shared<ads_detail::AdState>();
    std::unique_ptr<AdUnitHandle> handle_;
};

// The one rewarded video of the process. Loading it again for another ad unit replaces what
// it held; loading it while it is loading or loaded for the same unit changes nothing.
class RewardBasedVideoAd {
public:
    static RewardBasedVideoAd& instance();
    RewardBasedVideoAd(const RewardBasedVideoAd&) = delete;
    RewardBasedVideoAd& operator=(const RewardBasedVideoAd&) = delete;
    ~RewardBasedVideoAd();

    void loadAd(const AdRequest& request, const std::string& adUnitId);
    bool isLoaded() const { return state_->loaded; }
    // Shows it if it has loaded; otherwise nothing shows and onAdFailedToShow follows.
    void show();
    const std::string& adUnitId() const { return unitId_; }

    AdEvent<>& onAdLoaded() { return state_->onAdLoaded; }
    AdEvent<std::string>& onAdFailedToLoad() { return state_->onAdFailedToLoad; }
    AdEvent<>& onAdOpening() { return state_->onAdOpening; }
    AdEvent<>& onAdStarted() { return state_->onAdStarted; }
    AdEvent<AdReward>& onAdRewarded() { return state_->onAdRewarded; }
    AdEvent<>& onAdClosed() { return state_->onAdClosed; }
    AdEvent<std::string>& onAdFailedToShow() { return state_->onAdFailedToShow; }

private:
    RewardBasedVideoAd() = default;
    std::string unitId_;
    std::shared_ptr<ads_detail::AdState> state_ = std::make_shared<ads_detail::AdState>();
    std::unique_ptr<AdUnitHandle> handle_;
};

} // namespace citydrive
