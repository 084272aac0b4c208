/*
 * Serves house ads through the ad unit interface: open() makes a unit, load() starts a timer,
 * finishLoad() settles the result, and show() puts a creative on screen and reports back through
 * the callbacks. Status moves from Idle to Loading to Loaded, and back to Idle when a load fails
 * or a full-screen ad is shown. A banner stays Loaded and is shown or hidden through a flag that
 * placeBanner() applies.
 */
#include "packages/ads/HouseAdNetwork.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "packages/ads/AdServiceSettings.h"
#include "packages/ads/HouseAdView.h"
#include "packages/ads/HouseAds.h"

namespace citydrive {
namespace {

constexpr const char* kBannerTemplate = "HouseAdBanner";
constexpr const char* kInterstitialTemplate = "HouseAdInterstitial";
constexpr const char* kVideoTemplate = "HouseAdVideo";

class HouseAdUnit final : public AdUnitHandle {
public:
    HouseAdUnit(AdUnitOrder order, AdCallbacks callbacks) : order_(std::move(order)), cb_(std::move(callbacks)) {}
    // The timer and the view's callbacks hold a bare pointer to this unit, so both have to be
    // stopped before it goes. A creative without a HouseAdView is destroyed directly.
    ~HouseAdUnit() override {
        HouseAds::cancel(timer_);
        if (GameObject* v = view_.get()) {
            if (auto* play = v->getComponent<HouseAdView>()) play->dismiss();
            else World::destroy(v);
        }
    }

    void load(const std::vector<std::string>&, const std::vector<std::string>& testDevices) override {
        // One load at a time: a repeated call starts no second timer, and a loaded full-screen ad
        // has to be shown before the next load. No callback tells the caller that the call was
        // ignored.
        if (status_ == Status::Loading || status_ == Status::Loaded) return;
        if (order_.unitId.empty()) {
            status_ = Status::Idle;
            if (cb_.failedToLoad) cb_.failedToLoad("Invalid request: the ad unit id is empty");
            return;
        }
        testAd_ = !testDevices.empty();
        // Set before the timer is started, because with a load time of 0 finishLoad() runs at once
        // and its status must not be overwritten.
        status_ = Status::Loading;
        // The result is drawn at the request, not when the timer ends, so it follows the order of
        // the load calls.
        const HouseAdFill fill = HouseAds::nextFill();
        timer_ = HouseAds::after(AdServiceSettings::current().loadSeconds, [this, fill] { finishLoad(fill); });
    }

    void show() override {
        if (order_.format == AdFormat::Banner) {
            // If the banner is still loading, this just clears the flag and finishLoad() places it
            // later.
            hidden_ = false;
            placeBanner();
            return;
        }
        if (status_ != Status::Loaded) {
            if (cb_.failedToShow) cb_.failedToShow("The ad has not loaded yet");
            return;
        }
        // Cleared before the outcome is looked at, so a show that fails from here on uses up the
        // ad too and a new load is needed.
        status_ = Status::Idle; // an ad shows once
        // Taken after the loaded check, so a show refused for being too early leaves the chosen
        // outcome in place.
        const std::optional<HouseAdOutcome> chosen = HouseAds::takeOutcome();
        if (chosen == HouseAdOutcome::Fail) {
            if (cb_.failedToShow) cb_.failedToShow("The ad could not be played");
            return;
        }
        const bool video = order_.format == AdFormat::RewardedVideo;
        GameObject* v = HouseAds::showCreative(video ? kVideoTemplate : kInterstitialTemplate);
        auto* view = v ? v->getComponent<HouseAdView>() : nullptr;
        if (!view) {
            if (v) World::destroy(v);
            if (cb_.failedToShow) cb_.failedToShow("No house ad to show");
            return;
        }
        view_ = v;
        const AdServiceSettings s = AdServiceSettings::current();
        HouseAdView::Play p;
        p.video = video;
        p.length = s.videoSeconds;
        p.closableAfter = video ? s.skipAfterSeconds : s.interstitialSeconds;
        p.testAd = testAd_;
        // A chosen outcome comes first. Without one, a headless run completes the ad by itself,
        // and a run with a display leaves the outcome open.
        p.outcome = chosen ? chosen : Application::headless() ? std::optional(HouseAdOutcome::Complete) : std::nullopt;
        p.ended = [this] {
            if (cb_.rewarded) cb_.rewarded(HouseAdNetwork::reward());
        };
        p.closed = [this](bool) {
            // Let go before the callback, which may load and show the next ad at once; a reset
            // after it would drop the new view.
            view_.reset();
            if (cb_.closed) cb_.closed();
        };
        view->play(std::move(p));
        if (cb_.opening) cb_.opening();
        if (video && cb_.started) cb_.started();
    }

    void hide() override {
        if (order_.format != AdFormat::Banner) return;
        // Remembered even when there is no view yet, so a banner hidden while it loads stays
        // hidden once placed.
        hidden_ = true;
        if (GameObject* v = view_.get()) v->setActive(false);
    }

private:
    enum class Status { Idle, Loading, Loaded };

    void finishLoad(HouseAdFill fill) {
        timer_ = 0;
        if (fill != HouseAdFill::Filled) {
            status_ = Status::Idle;
            if (cb_.failedToLoad) cb_.failedToLoad(HouseAds::failureMessage(fill));
            return;
        }
        // Set before the two calls below: placeBanner() does nothing in another state, and a
        // loaded callback may call show() straight away.
        status_ = Status::Loaded;
        if (order_.format == AdFormat::Banner) placeBanner();
        if (cb_.loaded) cb_.loaded();
    }

    // The banner in its form, once it has loaded (made on the first call).
    void placeBanner() {
        if (status_ != Status::Loaded) return;
        GameObject* v = view_.get();
        if (!v) {
            v = HouseAds::showCreative(kBannerTemplate);
            if (!v) return;
            view_ = v;
        }
        if (auto* rt = v->getComponent<RectTransform>()) {
            const BannerLayout& b = order_.banner;
            // A full-width banner has a width of 0 here because sizeDelta is added to the span of
            // the anchors, which run from 0 to 1 across the parent. A 320 x 50 banner has both
            // anchors at 0.5 and takes its whole size from sizeDelta.
            const Vec2 size(b.size.fullWidth ? 0.0f : static_cast<float>(b.size.width), static_cast<float>(b.size.height));
            const float across = b.size.fullWidth ? 1.0f : 0.5f;
            switch (b.position) {
            case AdPosition::Bottom:
                rt->anchorMin = Vec2(b.size.fullWidth ? 0.0f : across, 0);
                rt->anchorMax = Vec2(b.size.fullWidth ? 1.0f : across, 0);
                rt->pivot = Vec2(0.5f, 0);
                rt->anchoredPosition = Vec2(0, 0);
                break;
            case AdPosition::Top:
                rt->anchorMin = Vec2(b.size.fullWidth ? 0.0f : across, 1);
                rt->anchorMax = Vec2(b.size.fullWidth ? 1.0f : across, 1);
                rt->pivot = Vec2(0.5f, 1);
                rt->anchoredPosition = Vec2(0, 0);
                break;
            case AdPosition::Custom:
                // From the screen's top-left corner, down and to the right.
                rt->anchorMin = rt->anchorMax = Vec2(0, 1);
                rt->pivot = Vec2(0, 1);
                // The UI's y axis points up, so an offset of 10 across and 20 down becomes (10,
                // -20).
                rt->anchoredPosition = Vec2(static_cast<float>(b.x), -static_cast<float>(b.y));
                break;
            }
            rt->sizeDelta = size;
        }
        // Equal values mean a mismatch, active while hidden or inactive while shown, so
        // setActive() is called just when the state has to change.
        if (v->activeSelf() == hidden_) v->setActive(!hidden_);
    }

    AdUnitOrder order_;
    AdCallbacks cb_;
    Status status_ = Status::Idle;
    std::uint64_t timer_ = 0;
    Ref<GameObject> view_;
    bool hidden_ = false;
    bool testAd_ = false;
};

} // namespace

HouseAdNetwork& HouseAdNetwork::instance() {
    static HouseAdNetwork network;
    return network;
}

// The caller owns the unit and must keep it while the ad is wanted: destroying it cancels a
// pending load and takes down the view.
std::unique_ptr<AdUnitHandle> HouseAdNetwork::open(const AdUnitOrder& order, AdCallbacks callbacks) {
    return std::make_unique<HouseAdUnit>(order, std::move(callbacks));
}

} // namespace citydrive
