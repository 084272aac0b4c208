#pragma once
// A small scene with the game's ad objects (the ad manager, the second ad service's component,
// the timer and its notice, a pause with its windows), the house networks set to load at once
// unless a test says otherwise, and helpers that step frames with a cap, so that an ad that
// never closes fails the test instead of hanging it.
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "packages/ads/AdServiceSettings.h"
#include "support/TestWorld.h"

namespace citydrive {
class AdMobManager;
class HouseAdView;
} // namespace citydrive

namespace citydrive::test {

// The house networks of this run load every ad at once (the scenes' own ad objects included).
void adsLoadAtOnce();

class AdSceneTest : public WorldTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The fixture scene ("Ads" or another name, so that it can be loaded again as a new scene),
    // with `extra` objects (JSON, comma-separated) added at its root; runs its first frame.
    void loadAdScene(const std::string& name = "Ads", const std::string& extra = "", bool isOnTop = false);
    void use(const AdServiceSettings& s);

    static AdMobManager& manager();
    // The house ad on the screen, or nullptr.
    static HouseAdView* shownAd();
    // Frames until no full-screen ad shows (at most `seconds` of unscaled time).
    static void untilAdCloses(double seconds = 60);
    static void stepUnscaled(double seconds);
    static int logCount(const std::string& fragment);
    static std::string textAt(const std::string& path);

    AdServiceSettings settings;

private:
    bool wasHeadless_ = false;
};

} // namespace citydrive::test
