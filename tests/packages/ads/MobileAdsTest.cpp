// The mobile ads interface and its house network: events on the main thread through the
// main-thread queue, loads as the settings make them (at once, late, missing, failing), the
// full-screen ads that hold the game while they show and close by the player's hand, the
// script's outcome or, headless, by themselves, and the banner in its two forms.
#include <gmock/gmock.h>

#include <thread>

#include "AdsFixture.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/MainThreadQueue.h"
#include "engine/audio/AudioListener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"
#include "packages/ads/HouseAds.h"
#include "packages/ads/MobileAds.h"
#include "packages/input/TouchInput.h"

using namespace citydrive;
using namespace citydrive::test;
using ::testing::ElementsAre;

namespace {

// Writes down every event it hears, with the frame and whether it ran on the main thread.
struct Heard : Component {
    // Runs in step with frames, so events[i] was heard in frames[i]. Clearing one alone, as the
    // rewarded video test does with events, breaks that pairing until the other is cleared too.
    std::vector<std::string> events;
    std::vector<long> frames;
    // Sticky: one event off the main thread sets it for good, so later events on the right thread
    // cannot hide it.
    bool offMainThread = false;
    void note(const std::string& what) {
        events.push_back(what);
        frames.push_back(Time::frameCount());
        offMainThread = offMainThread || !MainThreadQueue::onMainThread();
    }
};

// Finds or adds the recorder, so repeated calls in one scene share one record. The scene must
// already hold a Listener object. The reference dies with that object, so a test that resets the
// engine or reloads the scene has to call this again afterwards.
Heard& heard() {
    GameObject* g = World::find("/Listener");
    auto* h = g->getComponent<Heard>();
    return h ? *h : *g->addComponent<Heard>();
}

// A template because interstitials and rewarded videos offer the same five events. The recorder
// goes to add() as the handler's owner as well as into the lambda: the lambda holds a bare
// reference, so it must not run once the recorder is destroyed, and the owner is what ties the two
// lifetimes together.
template <class Ad>
void listenToFullScreen(Ad& ad, Heard& h) {
    ad.onAdLoaded().add(h, [&h] { h.note("loaded"); });
    ad.onAdFailedToLoad().add(h, [&h](const std::string& m) { h.note("failedToLoad: " + m); });
    ad.onAdOpening().add(h, [&h] { h.note("opening"); });
    ad.onAdClosed().add(h, [&h] { h.note("closed"); });
    ad.onAdFailedToShow().add(h, [&h](const std::string& m) { h.note("failedToShow: " + m); });
}

// Adds the two events a video has beyond the shared five. The amount is written through
// std::to_string on a floating-point value, which is why a reward of 1 reads "rewarded unlock
// 1.000000" in the expected lists.
void listenToVideo(RewardBasedVideoAd& v, Heard& h) {
    listenToFullScreen(v, h);
    v.onAdStarted().add(h, [&h] { h.note("started"); });
    v.onAdRewarded().add(h, [&h](const AdReward& r) { h.note("rewarded " + r.type + " " + std::to_string(r.amount)); });
}

AdRequest plain() { return AdRequest::Builder().build(); }

// A network that reports from a thread of its own, as a phone's SDK does.
struct ThreadedNetwork : MobileAdNetwork {
    struct Unit : AdUnitHandle {
        AdCallbacks cb;
        void load(const std::vector<std::string>&, const std::vector<std::string>&) override {
            // The thread works on its own copy of the callbacks, and join() holds load() until
            // both reports are made. The count of pending events straight after loadAd is
            // therefore exact and not a race, although the calls really came from another thread.
            std::thread([c = cb] {
                c.loaded();
                c.failedToLoad("late news");
            }).join();
        }
        void show() override {}
        void hide() override {}
    };
    // The unit is handed over to the caller, with the callbacks moved in before anything can call
    // load(), which copies them.
    std::unique_ptr<AdUnitHandle> open(const AdUnitOrder&, AdCallbacks callbacks) override {
        auto u = std::make_unique<Unit>();
        u->cb = std::move(callbacks);
        return u;
    }
};

class MobileAds : public AdsTest {};

TEST_F(MobileAds, EventsFromTheNetworksOwnThreadReachTheirHandlersOnTheMainThreadAtTheNextFrame) {
    ThreadedNetwork network;
    // The network is installed by pointer and lives on this test's stack. It is declared before
    // the ad, so the ad is destroyed first, and the pointer is withdrawn at the end of the test
    // while the network still exists.
    MobileAdNetwork::install(&network);
    InterstitialAd ad("unit");
    Heard& h = heard();
    listenToFullScreen(ad, h);
    ad.loadAd(plain());
    EXPECT_TRUE(h.events.empty()) << "nothing runs on the network's thread";
    EXPECT_EQ(MainThreadQueue::pending(), 2u);
    // Taken before the step, so both events must carry exactly the next frame's number: queued
    // together, they are delivered together and in the order they were reported.
    const long frame = Time::frameCount();
    step(1);
    EXPECT_THAT(h.events, ElementsAre("loaded", "failedToLoad: late news"));
    EXPECT_THAT(h.frames, ElementsAre(frame + 1, frame + 1));
    EXPECT_FALSE(h.offMainThread);
    MobileAdNetwork::install(nullptr);
}

// The three cases cut the link between a posted event and its handler at different points: the
// owner, the registration and the source. The event is already in the queue each time, so the
// check has to be made at delivery and not just when the event is posted.
TEST_F(MobileAds, AHandlerIsNeverCalledOnceItsComponentItselfOrItsAdIsGone) {
    struct Case {
        const char* what;
        // Takes the unique_ptr by reference, not the ad, so that a case can destroy the ad by
        // resetting it.
        std::function<void(std::unique_ptr<InterstitialAd>&, Heard&)> before;
    };
    const Case cases[] = {
        {"the component was destroyed", [](auto&, Heard& h) { World::destroyImmediate(&h.gameObject()); }},
        {"the handler was removed", [](auto& ad, Heard& h) { ad->onAdOpening().remove(h); }},
        {"the ad was destroyed", [](auto& ad, Heard&) { ad.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Application::setHeadless(true);
        // A fresh scene for each case, since the first one destroys the Listener object that the
        // next ones look up.
        loadSceneText(R"({"objects": [{"name": "Listener"}, {"name": "Other"}]})");
        auto ad = std::make_unique<InterstitialAd>("unit");
        // Loaded before any handler is attached. The count of one pending event below relies on
        // this: it is the opening alone, with nobody listening for the load.
        ad->loadAd(plain());
        int calls = 0;
        auto* h = World::find("/Listener")->addComponent<Heard>();
        ad->onAdOpening().add(*h, [&calls] { ++calls; });
        ad->show(); // the opening is posted now, delivered next frame
        ASSERT_EQ(MainThreadQueue::pending(), 1u);
        c.before(ad, *h);
        step(1);
        EXPECT_EQ(calls, 0);
        ad.reset();
        // Lets the frames run on after the ad is gone, so that a late event or an ad still on the
        // screen does not reach into the next case.
        step(400);
    }
}

TEST_F(MobileAds, LoadsTurnOutAsTheSettingsSay) {
    struct Case {
        const char* what;
        float loadSeconds, fillRate, failRate;
        const char* unit;
        std::vector<std::string> firstFour; // the first four loads of four interstitials
    };
    // The outcomes follow a fixed pattern, not chance. With a fill rate of 0.5 the first and third
    // loads go unfilled and the second and fourth are filled. A fail rate of 1 gives a network
    // error even though the fill rate is 1, and an empty unit id is refused whatever the rates
    // say.
    const Case cases[] = {
        {"at once", 0, 1, 0, "unit", {"loaded", "loaded", "loaded", "loaded"}},
        {"late", 2.5f, 1, 0, "unit", {"loaded", "loaded", "loaded", "loaded"}},
        {"never filled", 0, 0, 0, "unit", {"failedToLoad: No fill", "failedToLoad: No fill", "failedToLoad: No fill",
                                           "failedToLoad: No fill"}},
        {"every other one filled", 0, 0.5f, 0, "unit",
         {"failedToLoad: No fill", "loaded", "failedToLoad: No fill", "loaded"}},
        {"failing", 1, 1, 1, "unit", {"failedToLoad: Network error", "failedToLoad: Network error",
                                      "failedToLoad: Network error", "failedToLoad: Network error"}},
        {"without an ad unit id", 0, 1, 0, "",
         {"failedToLoad: Invalid request: the ad unit id is empty", "failedToLoad: Invalid request: the ad unit id is empty",
          "failedToLoad: Invalid request: the ad unit id is empty", "failedToLoad: Invalid request: the ad unit id is empty"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts the case from a clean engine. The order below matters: the scene has to be there
        // before heard() looks for its Listener, and the settings have to be in use before the
        // first loadAd.
        Engine::resetAll();
        loadSceneText(R"({"objects": [{"name": "Listener"}]})");
        AdServiceSettings s;
        s.loadSeconds = c.loadSeconds;
        s.fillRate = c.fillRate;
        s.failRate = c.failRate;
        use(s);
        Heard& h = heard();
        std::vector<std::unique_ptr<InterstitialAd>> ads;
        for (int i = 0; i < 4; ++i) {
            ads.push_back(std::make_unique<InterstitialAd>(c.unit));
            // Four ads write into one recorder, so the expected list also fixes the order of their
            // events: that in which they were asked to load.
            listenToFullScreen(*ads.back(), h);
            ads.back()->loadAd(plain());
        }
        const bool atOnce = c.loadSeconds == 0;
        // The state changes at once but the event waits for the next frame, so the ad can be
        // loaded while nothing has been heard yet. The second ad is the one looked at because it
        // is filled in the half-filled case too.
        EXPECT_EQ(ads[1]->isLoaded(), atOnce && c.firstFour[1] == "loaded") << "a load at once is ready when it returns";
        if (!atOnce) {
            // The two steps straddle the load time. For 2.5 s the first stops at 2.4 s, where
            // nothing may have happened, and the second reaches 2.6 s, where everything must have.
            stepUnscaled(c.loadSeconds - 0.1);
            EXPECT_TRUE(h.events.empty()) << "nothing before the load time";
            EXPECT_FALSE(ads[1]->isLoaded());
        }
        // A load at once needs just one frame here, for the queue to deliver its events.
        stepUnscaled(atOnce ? kFrame : 0.2);
        EXPECT_EQ(h.events, c.firstFour);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(ads[i]->isLoaded(), c.firstFour[i] == "loaded") << i;
    }
}

TEST_F(MobileAds, AnInterstitialShowsOnceAndOnlyOnceItHasLoaded) {
    AdServiceSettings s;
    s.loadSeconds = 1;
    use(s);
    Application::setHeadless(true);
    Heard& h = heard();
    InterstitialAd ad("unit");
    listenToFullScreen(ad, h);
    ad.loadAd(plain());
    // A show that comes too early fails with an event and does not cancel the load, which still
    // completes below.
    ad.show(); // still loading
    step(1);
    EXPECT_THAT(h.events, ElementsAre("failedToShow: The ad has not loaded yet"));
    EXPECT_EQ(shownAd(), nullptr);
    stepUnscaled(1.1);
    ad.show();
    EXPECT_NE(shownAd(), nullptr);
    EXPECT_FALSE(ad.isLoaded()) << "used up by the show";
    // The first show spent the loaded ad, so this one fails although that ad is still on the
    // screen. Its failure is heard after the opening, in the order of the calls.
    ad.show();
    step(1);
    EXPECT_THAT(h.events, ElementsAre("failedToShow: The ad has not loaded yet", "loaded", "opening",
                                      "failedToShow: The ad has not loaded yet"));
    stepUnscaled(settings.interstitialSeconds + 0.1);
    EXPECT_EQ(h.events.back(), "closed") << "headless, it closes itself once it may be closed";
    // The closed event is heard first; the view is looked for one frame later.
    step(1);
    EXPECT_EQ(shownAd(), nullptr);
}

TEST_F(MobileAds, AFullScreenAdHoldsGameTimeSoundAndControlsWhileItCountsDownOnUnscaledTime) {
    Heard& h = heard();
    InterstitialAd ad("unit");
    listenToFullScreen(ad, h);
    ad.loadAd(plain());
    // W goes down before the ad shows and is not released in this test. The same held key can then
    // be seen to read false under the ad and true again after it closes, without a new press.
    Input::setKey(KeyCode::W, true);
    step(1);
    ASSERT_TRUE(TouchInput::getKey(KeyCode::W));
    const double gameTime = Time::time();
    ad.show();
    HouseAdView* view = shownAd();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Time::gameTimePaused());
    EXPECT_TRUE(AudioListener::paused());
    EXPECT_FALSE(TouchInput::getKey(KeyCode::W)) << "the game's controls read nothing under the ad";
    EXPECT_TRUE(Input::getKey(KeyCode::W)) << "the ad itself still reads the keys";
    // Both lambdas read through the view when called, so they may be used only while the ad is on
    // the screen.
    const auto countdown = [&] { return view->countdownText->text; };
    const auto closeShown = [&] { return view->closeButton->gameObject().activeInHierarchy(); };
    EXPECT_EQ(countdown(), "5");
    EXPECT_FALSE(closeShown());
    stepUnscaled(1.0);
    EXPECT_EQ(countdown(), "4");
    // Escape does nothing until the ad may be closed; in a window it waits for the player.
    Input::setKey(KeyCode::Escape, true);
    step(1);
    Input::setKey(KeyCode::Escape, false);
    stepUnscaled(4.0);
    EXPECT_TRUE(closeShown());
    EXPECT_FALSE(view->countdownPanel->activeInHierarchy()) << "the countdown is over";
    stepUnscaled(30);
    ASSERT_EQ(shownAd(), view) << "in a window the ad waits for the player";
    EXPECT_EQ(Time::time(), gameTime) << "game time stood still for " << Time::unscaledTime() << " s";
    Input::setKey(KeyCode::Escape, true);
    step(1);
    Input::setKey(KeyCode::Escape, false);
    // Time, sound and controls come back in the frame that handles the key. One more frame then
    // passes before the view and the closed event are checked.
    EXPECT_FALSE(Time::gameTimePaused());
    EXPECT_FALSE(AudioListener::paused());
    EXPECT_TRUE(TouchInput::getKey(KeyCode::W));
    step(1);
    EXPECT_EQ(shownAd(), nullptr);
    EXPECT_THAT(h.events, ElementsAre("loaded", "opening", "closed"));
    EXPECT_GT(Time::time(), gameTime);
}

TEST_F(MobileAds, TheCloseButtonByMouseOrTouchAndTheGamepadsButtonsCloseAnAdThatMayBeClosed) {
    struct Case {
        const char* how;
        std::function<void(HouseAdView&)> close;
    };
    // Makes a case that holds a key down for exactly one frame. The key is captured by value
    // because the returned lambda outlives this call, and it is released again so that the next
    // case does not start with it down.
    const auto key = [](KeyCode k) {
        return [k](HouseAdView&) {
            Input::setKey(k, true);
            FrameLoop::runFrame(kFrame);
            Input::setKey(k, false);
        };
    };
    const Case cases[] = {
        {"the close button", [](HouseAdView& v) { EXPECT_TRUE(v.closeButton->click()); }},
        {"the close button where the pointer is", [](HouseAdView& v) {
             // Goes from the button's laid-out rectangle to whatever a pointer at its centre would
             // hit, and clicks that. Unlike the direct click above, this fails if something lies
             // over the button or it is laid out elsewhere.
             const Vec2 screen = Canvas::screenSize();
             const Rect r = UiLayout::screenRect(*v.closeButton->getComponent<RectTransform>(), screen);
             Button* b = UiLayout::hitTest(r.center(), screen);
             // A fatal failure leaves just this lambda, not the test. The checks after the case's
             // close still run.
             ASSERT_NE(b, nullptr);
             b->click();
         }},
        {"a gamepad's A", key(KeyCode::JoystickButton0)},
        {"a gamepad's B", key(KeyCode::JoystickButton1)},
        {"Return", key(KeyCode::Return)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        InterstitialAd ad("unit");
        ad.loadAd(plain());
        ad.show();
        HouseAdView* view = shownAd();
        ASSERT_NE(view, nullptr);
        stepUnscaled(settings.interstitialSeconds + 0.05);
        ASSERT_TRUE(view->closable());
        c.close(*view); // a key's frame also destroys the closed view at its end: not read after
        EXPECT_FALSE(Time::gameTimePaused()) << "closed at once";
        step(1);
        EXPECT_EQ(shownAd(), nullptr);
    }
}

TEST_F(MobileAds, ARewardedVideoEndsAsTheScriptChoseOrHeadlessPlaysToItsEndAndPaysOnce) {
    struct Case {
        const char* what;
        bool headless;
        std::optional<HouseAdOutcome> outcome;
        // Checked against the unscaled clock because game time stands still under the ad. A
        // completed video lasts 15 s and pays before it closes; a skipped one ends after 5 s
        // without a reward.
        double closedAfter; // unscaled seconds after the show; <0: never shown
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"headless, nothing chosen", true, std::nullopt, 15, {"opening", "started", "rewarded unlock 1.000000", "closed"}},
        {"complete, in a window", false, HouseAdOutcome::Complete, 15,
         {"opening", "started", "rewarded unlock 1.000000", "closed"}},
        {"skip", true, HouseAdOutcome::Skip, 5, {"opening", "started", "closed"}},
        {"fail", true, HouseAdOutcome::Fail, -1, {"failedToShow: The ad could not be played"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::resetAll();
        loadSceneText(R"({"objects": [{"name": "Listener"}]})");
        use(settings);
        Application::setHeadless(c.headless);
        // Queued before the show, since the show takes the outcome; without one the headless ad
        // plays to its end.
        if (c.outcome) HouseAds::queueOutcome(*c.outcome);
        RewardBasedVideoAd& video = RewardBasedVideoAd::instance();
        video.loadAd(plain(), "video-unit");
        Heard& h = heard();
        listenToVideo(video, h);
        // Delivers the loaded event, which is then cleared away so that the expected lists begin
        // with the show.
        step(1);
        h.events.clear();
        const double shownAt = Time::unscaledTime();
        video.show();
        EXPECT_EQ(HouseAds::queuedOutcomes(), 0u) << "the outcome was taken by this ad";
        if (c.closedAfter < 0) {
            EXPECT_EQ(shownAd(), nullptr);
            EXPECT_FALSE(Time::gameTimePaused());
        }
        // A negative value means not closed yet and keeps the loop going. The case that fails to
        // show runs through the whole 2400 frames, which also proves that no further event follows
        // the failure.
        double closedAt = -1;
        for (int i = 0; i < 60 * 40 && closedAt < 0; ++i) {
            step(1);
            if (!h.events.empty() && h.events.back() == "closed") closedAt = Time::unscaledTime();
        }
        EXPECT_EQ(h.events, c.events);
        if (c.closedAfter >= 0) {
            // The margin of two and a half frames allows for time that moves in whole frames and
            // for the event being delivered a frame after it is posted.
            EXPECT_NEAR(closedAt - shownAt, c.closedAfter, 2.5 * kFrame);
        }
        EXPECT_FALSE(Time::gameTimePaused());
        EXPECT_FALSE(video.isLoaded()) << "a video shows once";
    }
}

TEST_F(MobileAds, ABannerShowsInItsFormOnceLoadedAndHidesAndShowsAgain) {
    struct Case {
        const char* form;
        bool custom;
        Vec2 screen;
        // Worked for the standard banner at (2, 50): the offset counts from the top-left, so at
        // 1280x720 its bottom edge is 720 - 50 - 50 = 620. At 800x480 a unit is 2/3 of a pixel,
        // which gives x 1.33, y 413.33, width 213.33 and height 33.33.
        Rect expected; // screen pixels from the bottom-left
    };
    // One canvas unit is a 720th of the screen's height.
    const Case cases[] = {
        {"smart, 1280x720", false, {1280, 720}, {0, 0, 1280, 50}},
        {"smart, 800x480", false, {800, 480}, {0, 0, 800, 50 * 480.0f / 720}},
        {"standard at (2, 50), 1280x720", true, {1280, 720}, {2, 720 - 50 - 50, 320, 50}},
        {"standard at (2, 50), 800x480", true, {800, 480},
         {2 * 480.0f / 720, 480 - 100 * 480.0f / 720, 320 * 480.0f / 720, 50 * 480.0f / 720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        Canvas::setScreenSize(c.screen);
        AdServiceSettings s;
        s.loadSeconds = 1;
        use(s);
        auto banner = c.custom ? std::make_unique<BannerView>("banner", AdSize::banner(), 2, 50)
                               : std::make_unique<BannerView>("banner", AdSize::smartBanner(), AdPosition::Bottom);
        banner->loadAd(plain());
        EXPECT_EQ(at("/HouseAds/HouseAdBanner"), nullptr) << "nothing shows before it has loaded";
        // Just past the one-second load. The banner appears by itself, without a call to show().
        stepUnscaled(1.05);
        GameObject* strip = at("/HouseAds/HouseAdBanner");
        ASSERT_NE(strip, nullptr);
        EXPECT_TRUE(strip->activeInHierarchy());
        const Rect r = UiLayout::screenRect(*strip->getComponent<RectTransform>(), c.screen);
        EXPECT_NEAR(r.x, c.expected.x, 0.01);
        EXPECT_NEAR(r.y, c.expected.y, 0.01);
        EXPECT_NEAR(r.width, c.expected.width, 0.01);
        EXPECT_NEAR(r.height, c.expected.height, 0.01);
        EXPECT_FALSE(Time::gameTimePaused()) << "a banner does not hold the game";
        banner->hide();
        // Hiding switches the strip off and keeps the object, so the same pointer can be checked
        // again after show().
        EXPECT_FALSE(strip->activeInHierarchy());
        banner->show();
        EXPECT_TRUE(strip->activeInHierarchy());
        banner.reset();
        step(1);
        EXPECT_EQ(at("/HouseAds/HouseAdBanner"), nullptr) << "a banner that is gone leaves the screen";
    }
}

TEST_F(MobileAds, ABannerHiddenBeforeItLoadsStaysHiddenAndTheOverlaySurvivesSceneLoads) {
    BannerView banner("banner", AdSize::smartBanner(), AdPosition::Bottom);
    AdServiceSettings s;
    s.loadSeconds = 0.5f;
    use(s);
    banner.loadAd(plain());
    // Called during the load. The wish has to be kept until the load ends: the strip is then
    // created but stays inactive until show().
    banner.hide();
    stepUnscaled(1);
    GameObject* strip = at("/HouseAds/HouseAdBanner");
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->activeInHierarchy());
    banner.show();
    loadSceneText(R"({"scene": "Next", "objects": []})");
    step(1);
    // Compares with the old pointer, so a strip destroyed and built anew for the next scene would
    // not pass.
    ASSERT_EQ(at("/HouseAds/HouseAdBanner"), strip) << "an ad is not part of a scene";
    EXPECT_TRUE(strip->activeInHierarchy());
}

TEST_F(MobileAds, AnAdAskedForWithATestDeviceCarriesTheTestBadge) {
    for (bool test : {false, true}) {
        SCOPED_TRACE(test ? "test device" : "plain request");
        InterstitialAd ad("unit");
        ad.loadAd(test ? AdRequest::Builder().addTestDevice("this-phone").build() : plain());
        ad.show();
        HouseAdView* view = shownAd();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->testBadge->activeInHierarchy(), test);
        // Closes the view directly, without waiting for the countdown, and the frame after it
        // clears the screen so that shownAd() finds the next round's ad.
        view->close();
        step(1);
    }
}

} // namespace
