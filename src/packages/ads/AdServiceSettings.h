#pragma once
// How the house ad services behave: how long a load takes, how many requests get an ad, how
// many fail, and how long the full-screen ads last. They are settings of the game
// (settings.json, `--set ads.loadSeconds=0`, or CITYDRIVE_ADS_LOADSECONDS for a run; see
// docs/settings.md), so that a test or a session can make an ad slow, missing or failing; the
// services read them through current() only.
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

    // The values in effect.
    static AdServiceSettings current();
    // Holds all of them at these values for the rest of the run (tests), as `--set` would.
    static void setForRun(const AdServiceSettings& settings);
    // Declares the settings (the ads package's registration calls it).
    static void declareSettings();
};

} // namespace citydrive
