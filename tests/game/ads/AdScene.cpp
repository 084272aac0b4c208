/*
 * Builds the ad scene from JSON text, steps its frames and reads back what shows, for the test
 * classes derived from this fixture. SetUp runs before a test loads its scene, so the scene's ad
 * objects start in headless mode with a load time of zero. Waits that may run under an ad are
 * measured in unscaled time, because game time stands still while a full-screen ad shows.
 */
#include "AdScene.h"

#include "engine/Application.h"
#include "engine/FrameLoop.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "game/ads/AdMobManager.h"
#include "packages/ads/HouseAdView.h"

namespace citydrive::test {

void adsLoadAtOnce() {
    AdServiceSettings s;
    s.loadSeconds = 0;
    AdServiceSettings::setForRun(s);
}

void AdSceneTest::SetUp() {
    WorldTest::SetUp();
    // The mode is global to the application, so the value found here is kept and TearDown puts it
    // back for the tests that follow.
    wasHeadless_ = Application::headless();
    // Headless, as the game's test runs are: nothing chosen, every full-screen ad plays to its end.
    Application::setHeadless(true);
    settings.loadSeconds = 0;
    AdServiceSettings::setForRun(settings);
}

void AdSceneTest::TearDown() {
    Application::setHeadless(wasHeadless_);
    WorldTest::TearDown();
}

void AdSceneTest::use(const AdServiceSettings& s) {
    settings = s;
    AdServiceSettings::setForRun(s);
}

void AdSceneTest::loadAdScene(const std::string& name, const std::string& extra, bool isOnTop) {
    // The condition picks the JSON literal for the bool. `extra` brings no comma of its own: one
    // is put before it below, and only when it is not empty, since a comma with no object after it
    // would break the JSON.
    const std::string json = R"({"scene": ")" + name + R"(", "objects": [
        {"name": "AdMob", "components": [{"type": "AdMobManager", "bannerAdId": "test/banner",
            "interstitialAdId": "test/interstitial", "rewardVideoAdId": "test/rewarded",
            "isOnTop": )" + (isOnTop ? "true" : "false") +
                             R"(}]},
        {"name": "VideoAds", "components": [{"type": "RewardedAdsScript", "gameId": "1234567",
            "myPlacementId": "rewardedVideo", "myPlacementNonId": "video"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform", "anchorMin": [0, 0],
            "anchorMax": [1, 1], "sizeDelta": [0, 0]}], "children": [
            {"name": "AdsNotice", "active": false, "components": [{"type": "RectTransform"}], "children": [
                {"name": "Time", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "Ads In"}]}]},
            {"name": "PauseWindow", "active": false, "components": [{"type": "RectTransform"}]},
            {"name": "PauseShade", "active": false, "components": [{"type": "RectTransform"}]},
            {"name": "GameControls", "components": [{"type": "RectTransform"}]},
            {"name": "DriveUi", "components": [{"type": "RectTransform"}]}]})" +
                             (extra.empty() ? "" : ",\n" + extra) + "]}";
    loadSceneText(json, name);
    step(1);
}

AdMobManager& AdSceneTest::manager() { return *at("/AdMob")->getComponent<AdMobManager>(); }

// Null covers both cases: no overlay has been made yet, or the overlay holds no full-screen ad,
// perhaps just a banner.
HouseAdView* AdSceneTest::shownAd() {
    GameObject* overlay = at("/HouseAds");
    return overlay ? overlay->getComponentInChildren<HouseAdView>() : nullptr;
}

void AdSceneTest::untilAdCloses(double seconds) {
    // The deadline bounds the loop, and the assertion after it tells an ad that closed from one
    // that ran out of time.
    const double until = Time::unscaledTime() + seconds;
    while (shownAd() && Time::unscaledTime() < until) FrameLoop::runFrame(kFrame);
    ASSERT_EQ(shownAd(), nullptr) << "the ad did not close within " << seconds << " s";
    step(1); // its events arrive
}

void AdSceneTest::stepUnscaled(double seconds) {
    // The microsecond taken off absorbs rounding in the summed frame times. Without it, a sum that
    // ends a hair below the target would cost one more frame.
    const double until = Time::unscaledTime() + seconds - 1e-6;
    while (Time::unscaledTime() < until) FrameLoop::runFrame(kFrame);
}

int AdSceneTest::logCount(const std::string& fragment) { return static_cast<int>(Log::count(fragment)); }

// A missing object, a missing Text and an empty text all give "", so a wrong path shows up as a
// failed comparison and not as a crash.
std::string AdSceneTest::textAt(const std::string& path) {
    GameObject* g = at(path);
    auto* t = g ? g->getComponent<Text>() : nullptr;
    return t ? t->text : "";
}

} // namespace citydrive::test
