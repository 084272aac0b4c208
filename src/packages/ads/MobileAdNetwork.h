#pragma once
// The seam between the mobile ads interface the game uses (MobileAds.h) and what serves the
// ads. The game ships with the house network (HouseAdNetwork.h: ads of its own, made and shown
// inside the game, nothing sent anywhere). A phone build that serves real ads installs its own
// network here, once, before the first scene: an adapter that forwards each ad unit to the
// phone's ads SDK and reports back through the callbacks below (docs/ads.md).
//
// The network may call the callbacks from any thread; the ad objects turn every call into an
// event that reaches the game's components on the main thread (AdEvent.h).
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace citydrive {

enum class AdFormat { Banner, Interstitial, RewardedVideo };

// A banner's size in the screen's density-independent units (the interface's canvas units).
struct AdSize {
    int width = 320;
    int height = 50;
    bool fullWidth = false; // as wide as the screen (`width` is ignored)

    static AdSize banner() { return {320, 50, false}; }
    static AdSize smartBanner() { return {0, 50, true}; }
    bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom, Custom };

struct BannerLayout {
    AdSize size = AdSize::banner();
    AdPosition position = AdPosition::Bottom;
    int x = 0, y = 0; // Custom: the banner's top-left corner, from the screen's top-left
};

struct AdReward {
    std::string type;
    double amount = 0;
};

// One ad unit as the game asks for it.
struct AdUnitOrder {
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    BannerLayout banner; // banners only
};

// What the network tells an ad; any member may be called from any thread.
struct AdCallbacks {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;  // a full-screen ad covers the game
    std::function<void()> started;  // a video started playing
    std::function<void(const AdReward& reward)> rewarded;
    std::function<void()> closed;   // the full-screen ad is gone, the game is back
    std::function<void(const std::string& message)> failedToShow;
};

// One ad unit at the network. Destroying it takes the ad off the screen and ends its calls.
class AdUnitHandle {
public:
    virtual ~AdUnitHandle() = default;
    virtual void load(const std::vector<std::string>& keywords, const std::vector<std::string>& testDevices) = 0;
    virtual void show() = 0;
    virtual void hide() = 0; // banners
};

class MobileAdNetwork {
public:
    virtual ~MobileAdNetwork() = default;
    virtual std::unique_ptr<AdUnitHandle> open(const AdUnitOrder& order, AdCallbacks callbacks) = 0;

    // The network in use: the installed one, else the house network.
    static MobileAdNetwork& current();
    // Installs a network (nullptr: back to the house network). Ads made before keep theirs.
    static void install(MobileAdNetwork* network);
};

} // namespace citydrive
