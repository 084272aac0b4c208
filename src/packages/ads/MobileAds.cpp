/*
 * Connects the ad objects the game holds to the network in use. Each ad opens a handle at the
 * current network and passes loads and shows to it; the network answers through the callbacks from
 * callbacksFor(), which update the ad's shared AdState and raise its events. The loaded and
 * loading flags change both here, when the game asks, and in those callbacks, so their order
 * around network calls matters.
 */
#include "packages/ads/MobileAds.h"

#include "engine/ProcessValue.h"
#include "packages/ads/HouseAdNetwork.h"

namespace citydrive {
namespace {
ProcessValue<MobileAdNetwork*>& installedNetwork() {
    static ProcessValue<MobileAdNetwork*> n{nullptr};
    return n;
}
} // namespace

MobileAdNetwork& MobileAdNetwork::current() {
    if (MobileAdNetwork* n = installedNetwork()) return *n;
    return HouseAdNetwork::instance();
}

// Only the pointer is kept, so the network must live for as long as it is installed.
void MobileAdNetwork::install(MobileAdNetwork* network) { installedNetwork() = network; }

AdRequest::Builder& AdRequest::Builder::addKeyword(std::string keyword) {
    keywords_.push_back(std::move(keyword));
    return *this;
}

AdRequest::Builder& AdRequest::Builder::addTestDevice(std::string deviceId) {
    testDevices_.push_back(std::move(deviceId));
    return *this;
}

// Copies the lists, so the builder can be added to and built again without changing requests
// already made.
AdRequest AdRequest::Builder::build() const {
    AdRequest r;
    r.keywords_ = keywords_;
    r.testDevices_ = testDevices_;
    return r;
}

namespace ads_detail {
AdCallbacks callbacksFor(const std::shared_ptr<AdState>& state) {
    // The callbacks hold the state weakly: a network that keeps them does not keep the ad's state
    // alive, and a call that comes after it has gone does nothing.
    const std::weak_ptr<AdState> weak = state;
    AdCallbacks c;
    c.loaded = [weak] {
        if (auto s = weak.lock()) {
            // Both flags are set before the event is raised, so a handler that reads them finds
            // the load finished.
            s->loading = false;
            s->loaded = true;
            s->onAdLoaded.raise();
        }
    };
    c.failedToLoad = [weak](const std::string& message) {
        if (auto s = weak.lock()) {
            s->loading = false;
            s->loaded = false;
            s->onAdFailedToLoad.raise(message);
        }
    };
    c.opening = [weak] {
        if (auto s = weak.lock()) s->onAdOpening.raise();
    };
    c.started = [weak] {
        if (auto s = weak.lock()) s->onAdStarted.raise();
    };
    c.rewarded = [weak](const AdReward& reward) {
        if (auto s = weak.lock()) s->onAdRewarded.raise(reward);
    };
    c.closed = [weak] {
        if (auto s = weak.lock()) s->onAdClosed.raise();
    };
    c.failedToShow = [weak](const std::string& message) {
        if (auto s = weak.lock()) s->onAdFailedToShow.raise(message);
    };
    return c;
}

namespace {
void load(AdUnitHandle& handle, AdState& state, const AdRequest& request) {
    // The flags are set before the network is called because it may report within load(), as the
    // house network does with no load time. Set afterwards, they would undo a loaded = true.
    state.loaded = false;
    state.loading = true;
    handle.load(request.keywords(), request.testDevices());
}
} // namespace
} // namespace ads_detail

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position) : unitId_(std::move(adUnitId)) {
    layout_.size = size;
    // This constructor takes no coordinates, so Custom has no place to refer to and becomes
    // Bottom.
    layout_.position = position == AdPosition::Custom ? AdPosition::Bottom : position;
    // The order uses unitId_, since adUnitId has already been moved from.
    handle_ = MobileAdNetwork::current().open({AdFormat::Banner, unitId_, layout_}, ads_detail::callbacksFor(state_));
}

BannerView::BannerView(std::string adUnitId, AdSize size, int x, int y) : unitId_(std::move(adUnitId)) {
    layout_ = BannerLayout{size, AdPosition::Custom, x, y};
    handle_ = MobileAdNetwork::current().open({AdFormat::Banner, unitId_, layout_}, ads_detail::callbacksFor(state_));
}

BannerView::~BannerView() = default;

void BannerView::loadAd(const AdRequest& request) {
    if (handle_) ads_detail::load(*handle_, *state_, request);
}
void BannerView::hide() {
    if (handle_) handle_->hide();
}
void BannerView::show() {
    if (handle_) handle_->show();
}

InterstitialAd::InterstitialAd(std::string adUnitId) : unitId_(std::move(adUnitId)) {
    handle_ = MobileAdNetwork::current().open({AdFormat::Interstitial, unitId_, {}}, ads_detail::callbacksFor(state_));
}

InterstitialAd::~InterstitialAd() = default;

void InterstitialAd::loadAd(const AdRequest& request) {
    if (handle_) ads_detail::load(*handle_, *state_, request);
}

void InterstitialAd::show() {
    // It shows once: the network refuses it when it has not loaded, and it is used up after.
    state_->loaded = false;
    if (handle_) handle_->show();
}

RewardBasedVideoAd& RewardBasedVideoAd::instance() {
    // A process value: every test (and engine reset) starts with a fresh video.
    static ProcessValue<std::shared_ptr<RewardBasedVideoAd>> video{nullptr};
    // Made on the first call, and again whenever the process value is back to null.
    if (!video.get()) video = std::shared_ptr<RewardBasedVideoAd>(new RewardBasedVideoAd());
    return *video.get();
}

RewardBasedVideoAd::~RewardBasedVideoAd() = default;

void RewardBasedVideoAd::loadAd(const AdRequest& request, const std::string& adUnitId) {
    // Asking again for the same unit while its video is loading or loaded keeps that video. After
    // a failure or a show() both flags are false, so the same handle loads again.
    if (handle_ && adUnitId == unitId_ && (state_->loaded || state_->loading)) return;
    // A handle serves one unit id, so the first load or a different id opens a new one. Going from
    // "a" to "b" replaces the handle even while "a" is still loading.
    if (!handle_ || adUnitId != unitId_) {
        unitId_ = adUnitId;
        handle_ = MobileAdNetwork::current().open({AdFormat::RewardedVideo, unitId_, {}},
                                                  ads_detail::callbacksFor(state_));
    }
    if (handle_) ads_detail::load(*handle_, *state_, request);
}

void RewardBasedVideoAd::show() {
    // Cleared before the network is called, so the next loadAd() for this unit is not turned away
    // as already loaded. Without a handle, no loadAd() has opened a unit yet, and the failure is
    // raised here because there is no network to report it.
    state_->loaded = false;
    if (handle_) handle_->show();
    else state_->onAdFailedToShow.raise("The rewarded video has not been loaded");
}

} // namespace citydrive
