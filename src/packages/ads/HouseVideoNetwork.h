#pragma once
// The house network behind the video service (VideoAds.h): house videos of the game itself,
// played on the house ads' overlay (HouseAds.h), with nothing sent anywhere.
//
// - initialize: the game id must be seven decimal digits, else an error is reported and the
//   service stays uninitialised. Initialising again changes nothing. Once initialised it loads
//   a video (AdServiceSettings: load time, fill and failure rates; a failed load is reported as
//   an error).
// - Every placement is served from that one video: any named placement is ready while a video
//   has loaded; when it loads, every placement asked about so far is reported ready.
// - isReady on a service with no video loading starts a new load (after a failure, or after
//   the last video played) and answers false.
// - show plays the video ("HouseAdVideo", HouseAdView.h) under the placement's name: started
//   at once, finished when it closes (Finished after its end, Skipped before it), then the next
//   video loads. A placement that is not ready, or a chosen Fail outcome, finishes Failed at
//   once with an error. Headless, with no outcome chosen, a video plays to its end.
// - In test mode the videos carry a "TEST AD" badge.
#include <set>
#include <string>

#include "packages/ads/VideoAds.h"

namespace citydrive {

class HouseVideoNetwork final : public VideoAdNetwork {
public:
    static HouseVideoNetwork& instance();
    void initialize(const std::string& gameId, bool testMode, Callbacks callbacks) override;
    bool isInitialized() const override;
    bool isReady(const std::string& placementId) override;
    void show(const std::string& placementId) override;

    // Whether a game id is seven decimal digits.
    static bool validGameId(const std::string& gameId);
};

} // namespace citydrive
