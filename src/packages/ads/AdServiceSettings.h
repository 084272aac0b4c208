#pragma once
// How the house ad services behave: how long a load takes, how many requests get an ad, how
// many fail, and how long the full-screen ads last. A test or a script makes an ad slow,
// missing or failing by changing them; the services read them only through current().
//
// Each comes from the environment for a run (CITYDRIVE_ADS_LOADSECONDS and so on: the name in
// capitals with '.' as '_'); a value that is not a number in its range is named in one log line
// and its default used. setForRun() replaces them all for the rest of the run (tests).
#include <optional>
#include <string>
#include <vector>

namespace citydrive {

struct AdServiceSettings {
    // "ads.loadSeconds": unscaled seconds from a load request to its ad or its failure; 0 loads
    // at once (the ad is ready when the load call returns).
    float loadSeconds = 1.0f;
    // "ads.fillRate": the share of requests that get an ad (0 to 1); the others fail with
    // "No fill". Spread evenly over the requests, so a run is the same every time.
    float fillRate = 1.0f;
    // "ads.failRate": the share of requests that fail with a network error (0 to 1), before the
    // fill rate is looked at.
    float failRate = 0.0f;
    // "ads.interstitialSeconds": how long a full-screen ad counts down before it can be closed.
    float interstitialSeconds = 5.0f;
    // "ads.videoSeconds": how long a video plays.
    float videoSeconds = 15.0f;
    // "ads.skipAfterSeconds": when a video can be closed before its end (closing it then pays
    // nothing).
    float skipAfterSeconds = 5.0f;

    struct Entry {
        const char* name;
        float AdServiceSettings::*member;
        float lowest, highest;
    };
    // Every setting: its name, its member and its range.
    static const std::vector<Entry>& entries();

    static AdServiceSettings current();
    static void setForRun(const AdServiceSettings& settings);
};

} // namespace citydrive
