#pragma once
// A fresh world for the ad services: an empty scene, the house networks with settings a test
// chooses (loads at once unless it says otherwise), and helpers that step frames or unscaled
// seconds with a cap, so that an ad that never closes fails the test instead of hanging it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/FrameLoop.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "packages/ads/AdServiceSettings.h"
#include "packages/ads/HouseAdView.h"
#include "support/TestWorld.h"

namespace citydrive::test {

class AdsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        wasHeadless_ = Application::headless();
        Application::setHeadless(false);
        settings.loadSeconds = 0;
        AdServiceSettings::setForRun(settings);
        loadSceneText(R"({"scene": "Ads", "objects": [{"name": "Listener"}]})");
        step(1);
    }
    void TearDown() override {
        Application::setHeadless(wasHeadless_);
        WorldTest::TearDown();
    }
    void use(const AdServiceSettings& s) {
        settings = s;
        AdServiceSettings::setForRun(s);
    }
    // Runs frames until `seconds` of unscaled time have passed.
    static void stepUnscaled(double seconds) {
        const double until = Time::unscaledTime() + seconds - 1e-6;
        while (Time::unscaledTime() < until) FrameLoop::runFrame(kFrame);
    }
    // The house ad on the overlay (its view), or nullptr.
    static HouseAdView* shownAd() {
        GameObject* overlay = at("/HouseAds");
        return overlay ? overlay->getComponentInChildren<HouseAdView>() : nullptr;
    }
    static GameObject* listenerObject() { return at("/Listener"); }

    AdServiceSettings settings;

private:
    bool wasHeadless_ = false;
};

} // namespace citydrive::test
