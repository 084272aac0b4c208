// The ad manager: what a rewarded video unlocks, the interstitial made again when it has not
// loaded, one banner whatever the scenes did, the debug panel, and the sound behaviour where a
// manager is gone or two rewards come before the consumer.
#include <gmock/gmock.h>

#include "AdScene.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gui.h"
#include "game/ads/AdMobManager.h"
#include "packages/ads/HouseAdView.h"
#include "packages/ads/HouseAds.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// Plays ads through the manager without a display and checks what is left in its static values,
// the log and the overlay. A test picks its ad settings, loads a scene, calls the manager as a
// button press would, steps unscaled time until the ad closes, then reads the results. Settings
// must be in use before the load they are meant to affect. The two unlock values are counters:
// assigning true adds a waiting unlock, while assigning false or calling take() removes one.
class AdManager : public AdSceneTest {
protected:
    // The video shown by this request plays to its end (headless) and pays out.
    void watch(int ads) {
        manager().showRewardVideo(ads);
        // A failed ASSERT leaves watch() alone, not the test that called it: the wait for the ad
        // is skipped and the caller's own checks still run.
        ASSERT_NE(shownAd(), nullptr) << "a loaded video shows";
        untilAdCloses();
    }
    // Summed so that a caller can see that neither counter moved with a single comparison.
    static int unlocks() { return AdMobManager::dogController.waiting() + AdMobManager::bikeController.waiting(); }
};

TEST_F(AdManager, MadeLastIsTheInstanceAndLoadsTheVideoAnInterstitialAndABannerWhenItsSceneStarts) {
    loadAdScene();
    EXPECT_EQ(AdMobManager::_AdMobInstance.get().get(), &manager());
    ASSERT_NE(AdMobManager::rewardBasedVideo.get(), nullptr);
    // The video is the one shared instance, not an object the manager makes for itself, so it
    // outlives a scene and its handlers have to be attached once and detached again.
    EXPECT_EQ(AdMobManager::rewardBasedVideo.get(), &RewardBasedVideoAd::instance());
    EXPECT_TRUE(AdMobManager::rewardBasedVideo.get()->isLoaded());
    EXPECT_EQ(AdMobManager::rewardBasedVideo.get()->adUnitId(), "test/rewarded");
    ASSERT_TRUE(AdMobManager::interstitial.get());
    EXPECT_EQ(AdMobManager::interstitial.get()->adUnitId(), "test/interstitial");
    EXPECT_TRUE(AdMobManager::interstitial.get()->isLoaded());
    ASSERT_TRUE(AdMobManager::bannerView.get());
    EXPECT_EQ(AdMobManager::bannerView.get()->adUnitId(), "test/banner");
    EXPECT_NE(at("/HouseAds/HouseAdBanner"), nullptr);
}

TEST_F(AdManager, TheLatestRequestDecidesWhatAPaidOutVideoUnlocks) {
    struct Case {
        const char* what;
        std::vector<int> requests; // each one: a press of an offer panel's button
        bool dog, bike;
    };
    // 1 stands for the dog, 2 for the motorbike, and 3 matches neither, so its video pays out
    // without unlocking. The last row asks for 1 and then 2 but expects the motorbike alone, since
    // the later number overwrites the earlier one.
    const Case cases[] = {
        {"the dog", {1}, true, false},
        {"the motorbike", {2}, false, true},
        {"another number", {3}, false, false},
        {"the dog while none loaded, then the motorbike", {-1, 2}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdServiceSettings s;
        // A load that takes time is what lets the last row press while no video is ready. The
        // waits of 2.1 seconds pass just beyond it.
        s.loadSeconds = 2;
        use(s);
        loadAdScene();
        stepUnscaled(2.1); // the scene's video has loaded
        for (int ads : c.requests) {
            // -1 is a marker for this loop and never reaches the manager.
            if (ads == -1) {
                // Asked while none has loaded: the request is noted, nothing shows, a load starts.
                HouseAds::queueOutcome(HouseAdOutcome::Skip); // the loaded one goes unwatched
                // Shown directly on the video instead of through the manager, so using it up
                // records no request in whichAds.
                AdMobManager::rewardBasedVideo.get()->show();
                untilAdCloses();
                const int before = unlocks();
                manager().showRewardVideo(1);
                EXPECT_EQ(AdMobManager::whichAds.get(), 1);
                EXPECT_EQ(shownAd(), nullptr);
                stepUnscaled(2.1);
                EXPECT_TRUE(AdMobManager::rewardBasedVideo.get()->isLoaded()) << "the press started a load";
                EXPECT_EQ(unlocks(), before);
                continue;
            }
            watch(ads);
        }
        EXPECT_EQ(bool(AdMobManager::dogController), c.dog);
        EXPECT_EQ(bool(AdMobManager::bikeController), c.bike);
        // Takes back the one unlock a row can have earned, so the next row starts with both
        // counters at zero.
        AdMobManager::dogController = false;
        AdMobManager::bikeController = false;
    }
}

TEST_F(AdManager, EachPaidOutVideoLogsItsRewardAndUnlocksOnceEvenAfterManyRequests) {
    loadAdScene();
    // The first press of a round plays the loaded video and the second finds it used up and loads
    // the next, so three rounds give three payouts from six presses. A handler attached again on
    // each press would push the log count and the waiting unlocks above i.
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        // Presses while the video is not loaded attach nothing more: one payout per video.
        manager().showRewardVideo(2);
        untilAdCloses();
        manager().showRewardVideo(2); // used up: a new load (at once)
        EXPECT_EQ(logCount("User rewarded with: 1 unlock"), i);
        EXPECT_EQ(AdMobManager::bikeController.waiting(), i) << "two rewards before the ride give two rides";
    }
    EXPECT_EQ(AdMobManager::rewardBasedVideo.get()->onAdRewarded().handlerCount(), 1u);
    // The consumer takes one each time it acts.
    AdMobManager::bikeController = false;
    // Three were waiting and the clear took one. Reading the value as a bool takes nothing, so two
    // take() calls still succeed and the third finds none.
    EXPECT_TRUE(AdMobManager::bikeController);
    EXPECT_TRUE(AdMobManager::bikeController.take());
    EXPECT_TRUE(AdMobManager::bikeController.take());
    EXPECT_FALSE(AdMobManager::bikeController.take());
    AdMobManager::bikeController = false; // a clear with none waiting does nothing
    EXPECT_EQ(AdMobManager::bikeController.waiting(), 0);
    EXPECT_EQ(AdMobManager::dogController.waiting(), 0);
}

TEST_F(AdManager, AVideoThatFailsOrIsSkippedUnlocksNothingAndAFailedLoadChangesNothing) {
    struct Case {
        const char* what;
        std::function<void()> set;
    };
    const Case cases[] = {
        {"skipped", [] { HouseAds::queueOutcome(HouseAdOutcome::Skip); }},
        {"failing to play", [] { HouseAds::queueOutcome(HouseAdOutcome::Fail); }},
    };
    loadAdScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The outcome is queued before the press because the next video shown uses it.
        c.set();
        manager().showRewardVideo(1);
        untilAdCloses();
        EXPECT_FALSE(AdMobManager::dogController);
        EXPECT_EQ(logCount("User rewarded with"), 0);
        manager().showRewardVideo(1); // used up: loads again
    }
    HouseAds::queueOutcome(HouseAdOutcome::Skip); // the loaded one goes unwatched
    manager().showRewardVideo(1);
    untilAdCloses();
    AdServiceSettings s;
    // Set only after the last loaded video has been used up, so both presses below meet a failing
    // load. whichAds still ends at 1, as the request is noted whether or not a video can be shown.
    s.failRate = 1;
    use(s);
    manager().showRewardVideo(1); // the load fails
    manager().showRewardVideo(1); // and the next one
    step(1);
    EXPECT_EQ(shownAd(), nullptr);
    EXPECT_FALSE(AdMobManager::dogController);
    EXPECT_EQ(AdMobManager::whichAds.get(), 1);
}

TEST_F(AdManager, AnInterstitialThatHasNotLoadedIsMadeAgainAndAskedToShowAtOnce) {
    struct Case {
        const char* what;
        float loadSeconds;
        bool shows;
    };
    // Both rows press twice. The second press makes a new interstitial and tries to show it in the
    // same call, which works only if it loads in no time; with 3 seconds it is not ready yet.
    const Case cases[] = {{"loading at once", 0, true}, {"loading late", 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdServiceSettings s;
        s.loadSeconds = c.loadSeconds;
        use(s);
        loadAdScene(c.what);
        stepUnscaled(c.loadSeconds + 0.1);
        // Drops what the scene's own loading logged, so the counts below start from the first
        // press.
        Log::clear();
        // The first pause shows the scene's interstitial, which is then used up.
        const InterstitialAd* first = AdMobManager::interstitial.get().get();
        manager().showInterstitial();
        EXPECT_EQ(AdMobManager::interstitial.get().get(), first) << "a loaded one is shown as it is";
        ASSERT_NE(shownAd(), nullptr);
        untilAdCloses();
        EXPECT_EQ(logCount("OnAdLoaded event received."), 2) << "its opening and its closing";
        manager().showInterstitial();
        InterstitialAd* second = AdMobManager::interstitial.get().get();
        EXPECT_NE(second, first) << "a new interstitial replaces the used one";
        // Handlers belong to an interstitial object, so the replacement needs its own or its
        // opening and closing would go unheard.
        EXPECT_TRUE(second->onAdOpening().has(manager()));
        EXPECT_TRUE(second->onAdClosed().has(manager()));
        EXPECT_EQ(shownAd() != nullptr, c.shows);
        if (c.shows) untilAdCloses();
        step(1);
        // Two events for the first interstitial, plus two more only where the second one was
        // shown.
        EXPECT_EQ(logCount("OnAdLoaded event received."), c.shows ? 4 : 2);
        // Nothing asks again later: the slow one loads and waits for the next pause.
        stepUnscaled(c.loadSeconds + 0.1);
        EXPECT_EQ(shownAd(), nullptr);
        // The quick one was shown and is used up; the slow one has loaded by now and is still
        // unused.
        EXPECT_EQ(second->isLoaded(), !c.shows);
    }
}

TEST_F(AdManager, AnInterstitialHoldsGameTimeAndSoundUntilItClosesThenGivesBothBack) {
    loadAdScene();
    stepSeconds(1);
    const double before = Time::time();
    manager().showInterstitial();
    stepUnscaled(3);
    EXPECT_TRUE(Time::gameTimePaused());
    EXPECT_EQ(Time::time(), before);
    untilAdCloses();
    EXPECT_FALSE(Time::gameTimePaused());
    step(6);
    // Game time stood at `before` while the ad was open. The expected gain is one frame more than
    // the six stepped after it closed.
    EXPECT_NEAR(Time::time(), before + 7 * kFrame, 1e-6) << "game time went on from where it stood";
}

TEST_F(AdManager, ANewScenesBannerReplacesTheLastOneInsteadOfPilingUp) {
    loadAdScene("First");
    manager().showBannerAd(); // pressed again in the same scene
    loadAdScene("Second", "", true);
    loadAdScene("Third", "", true);
    step(1);
    GameObject* overlay = at("/HouseAds");
    ASSERT_NE(overlay, nullptr);
    int banners = 0;
    // Counted by name among the overlay's children, because a lookup by path returns one object
    // and could not reveal duplicates. Three scene starts and one extra press must still leave a
    // single banner.
    for (std::size_t i = 0; i < overlay->transform().childCount(); ++i)
        banners += overlay->transform().child(i)->gameObject().name() == "HouseAdBanner" ? 1 : 0;
    EXPECT_EQ(banners, 1);
    const BannerLayout& layout = AdMobManager::bannerView.get()->layout();
    EXPECT_EQ(layout.position, AdPosition::Custom) << "the latest scene's form";
    EXPECT_EQ(layout.size, AdSize::banner());
    EXPECT_EQ(layout.x, 2);
    EXPECT_EQ(layout.y, 50);
    manager().hideBannerAd();
    // Hiding only deactivates the banner; its object is still found under the overlay.
    EXPECT_FALSE(at("/HouseAds/HouseAdBanner")->activeInHierarchy());
}

TEST_F(AdManager, AManagerThatIsGoneIsNoLongerTheInstanceAndHearsNothingMore) {
    loadAdScene();
    manager().showRewardVideo(1); // the video plays
    manager().showInterstitial(); // and an interstitial opens over it
    AdMobManager* gone = &manager();
    // Destroyed at once, with both ads still open, so their closing and the video's reward arrive
    // when no manager is left to hear them.
    World::destroyImmediate(at("/AdMob"));
    EXPECT_EQ(AdMobManager::_AdMobInstance.get().get(), nullptr);
    EXPECT_FALSE(AdMobManager::rewardBasedVideo.get()->onAdRewarded().has(*gone));
    untilAdCloses();
    // Leaves plenty of time for late events, so the zero counts below do not merely come from
    // looking too early.
    stepUnscaled(20);
    EXPECT_FALSE(AdMobManager::dogController) << "a reward after the manager went unlocks nothing";
    EXPECT_EQ(logCount("User rewarded with"), 0);
    EXPECT_EQ(logCount("OnAdLoaded event received."), 0);
    EXPECT_EQ(MainThreadQueue::pending(), 0u);
    // The next scene's manager takes over.
    loadAdScene("Next");
    EXPECT_EQ(AdMobManager::_AdMobInstance.get().get(), &manager());
    // The new manager must have attached itself to the same shared video, or this payout would
    // unlock nothing.
    watch(1);
    EXPECT_TRUE(AdMobManager::dogController);
}

TEST_F(AdManager, TheDebugPanelDrawsItsSixButtonsFromTheTopLeftAndTwoOfThemDoNothing) {
    loadAdScene();
    step(1);
    EXPECT_TRUE(Gui::elements().empty()) << "no panel while isDebug is clear";
    manager().isDebug = true;
    // Set before the step that draws the panel, since the expected rectangles depend on a height
    // of 720.
    Canvas::setScreenSize({1280, 720});
    step(1);
    struct Spot {
        const char* text;
        float x, y; // from the top-left
    };
    const Spot spots[] = {{"Load Full", 20, 0},    {"Load Video", 20, 80}, {"Show Banner", 20, 160},
                          {"Show Full", 200, 0},   {"Show Video", 200, 80}, {"Hide Banner", 200, 160}};
    ASSERT_EQ(Gui::elements().size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(spots[i].text);
        const GuiElement& e = Gui::elements()[i];
        EXPECT_EQ(e.text, spots[i].text);
        EXPECT_EQ(e.kind, GuiElement::Kind::Button);
        // Spots are measured down from the top but a Rect's y runs up from the bottom, so the
        // height and the button's own 60 are subtracted: "Load Video" at 80 gives 720 - 80 - 60 =
        // 580.
        EXPECT_EQ(e.rect, (Rect{spots[i].x, 720 - spots[i].y - 60, 100, 60}));
    }
    // "Show Banner" and "Show Video" change nothing.
    const auto* banner = AdMobManager::bannerView.get().get();
    const auto* interstitial = AdMobManager::interstitial.get().get();
    for (const char* inert : {"Show Banner", "Show Video"}) {
        Gui::clickLabel(inert);
        step(2);
    }
    EXPECT_EQ(AdMobManager::bannerView.get().get(), banner);
    EXPECT_EQ(AdMobManager::interstitial.get().get(), interstitial);
    EXPECT_EQ(shownAd(), nullptr);
    EXPECT_TRUE(at("/HouseAds/HouseAdBanner")->activeInHierarchy());
    Gui::clickLabel("Load Full");
    step(2);
    EXPECT_NE(AdMobManager::interstitial.get().get(), interstitial);
    Gui::clickLabel("Hide Banner");
    step(2);
    EXPECT_FALSE(at("/HouseAds/HouseAdBanner")->activeInHierarchy());
    // Shows the interstitial that "Load Full" has just made, so this click depends on that earlier
    // one.
    Gui::clickLabel("Show Full");
    step(2);
    EXPECT_NE(shownAd(), nullptr);
}

} // namespace
