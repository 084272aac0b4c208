#pragma once
// The house network behind the mobile ads interface (MobileAds.h): ads of the game itself,
// drawn on the house ads' overlay (HouseAds.h), with nothing sent anywhere.
//
// - load: fails at once with "Invalid request" when the ad unit id is empty; otherwise it turns
//   out as HouseAds::nextFill() says after AdServiceSettings::loadSeconds (0: before load()
//   returns). Loading a loaded ad again changes nothing.
// - banner: shown from the moment it has loaded, in its form: a full-width strip at the bottom
//   of the screen (smart banner), at the top, or at its custom position (top-left corner from
//   the screen's top-left); hide() and show() switch it off and on, before or after the load.
// - interstitial and rewarded video: show() copies "HouseAdInterstitial" / "HouseAdVideo"
//   onto the overlay and plays it (HouseAdView.h): opening (and a video's start) at once, a
//   video's reward (1 "unlock") when it reaches its end, closed when it goes. An ad shows once;
//   show() before it has loaded, or again, shows nothing and reports failedToShow. The outcome
//   a script chose (HouseAds::takeOutcome) decides how it ends; headless, with none chosen, it
//   plays to its end, since no player is there to close it.
// - An ad asked for with a test device in its request carries a "TEST AD" badge.
#include "packages/ads/MobileAdNetwork.h"

namespace citydrive {

class HouseAdNetwork final : public MobileAdNetwork {
public:
    static HouseAdNetwork& instance();
    std::unique_ptr<AdUnitHandle> open(const AdUnitOrder& order, AdCallbacks callbacks) override;

    // What a house reward is: the video was watched to the end.
    static AdReward reward() { return {"unlock", 1}; }
};

} // namespace citydrive
