// The second ad service (a video network) and its house network: the game id, listeners that
// hear each notification once on the main thread, readiness per placement, and how a shown
// video finishes.
#include <gmock/gmock.h>

#include "AdsFixture.h"
#include "engine/Engine.h"
#include "engine/MainThreadQueue.h"
#include "packages/ads/HouseAds.h"
#include "packages/ads/VideoAds.h"

using namespace citydrive;
using namespace citydrive::test;
using ::testing::ElementsAre;

namespace {

// Being a component as well as a listener ties its registration to its object: destroying the
// object takes it off the service's list.
struct Listener : Component, VideoAdListener {
    std::vector<std::string> heard;
    bool offMainThread = false;
    void note(std::string s) {
        heard.push_back(std::move(s));
        offMainThread = offMainThread || !MainThreadQueue::onMainThread();
    }
    void onVideoAdReady(const std::string& p) override { note("ready " + p); }
    void onVideoAdError(const std::string& m) override { note("error " + m); }
    void onVideoAdStart(const std::string& p) override { note("start " + p); }
    void onVideoAdFinish(const std::string& p, VideoAdResult r) override {
        // Any result other than finished or skipped is written down as failed.
        note("finish " + p + (r == VideoAdResult::Finished ? " finished" : r == VideoAdResult::Skipped ? " skipped" : " failed"));
    }
};

constexpr const char* kGameId = "1234567";

class VideoAdsTest : public AdsTest {
protected:
    // Finds the recorder or adds it to the current scene's Listener object. After a reset or a
    // scene load it has to be called again, as the old reference is gone.
    static Listener& listener() {
        GameObject* g = listenerObject();
        auto* l = g->getComponent<Listener>();
        return l ? *l : *g->addComponent<Listener>();
    }
    // Plays the shown video until it has finished (with a cap).
    static void untilFinished(Listener& l) {
        // Gives up after 3600 frames. The whole list is searched, not just its end, because a
        // ready for the next video can follow the finish within the same frame. An old finish left
        // in the list would end the wait after one frame, so clear the list before waiting for
        // another video.
        for (int i = 0; i < 60 * 60; ++i) {
            step(1);
            for (const std::string& h : l.heard)
                if (h.rfind("finish", 0) == 0) return;
        }
        ADD_FAILURE() << "the video never finished";
    }
};

TEST_F(VideoAdsTest, AGameIdThatIsNotSevenDigitsLeavesTheServiceUninitialised) {
    // Nothing at all, a digit short, a digit over, a letter among seven characters, and seven
    // characters of which the first is a space: length alone is not enough.
    const char* bad[] = {"", "123456", "12345678", "12345a7", " 123456"};
    for (const char* id : bad) {
        SCOPED_TRACE(id);
        Engine::resetAll();
        loadSceneText(R"({"objects": [{"name": "Listener"}]})");
        use(settings);
        Listener& l = listener();
        // Added before the initialisation, so that the listener is there to hear it refused.
        VideoAds::addListener(l);
        VideoAds::initialize(id, false);
        step(1);
        EXPECT_FALSE(VideoAds::isInitialized());
        EXPECT_THAT(l.heard, ElementsAre("error The video service was not initialised: the game id \"" + std::string(id) +
                                         "\" is not seven digits"));
        EXPECT_FALSE(VideoAds::isReady("video"));
    }
    // A refused id does not block the service: a valid one still initialises it afterwards.
    VideoAds::initialize(kGameId, false);
    EXPECT_TRUE(VideoAds::isInitialized());
}

TEST_F(VideoAdsTest, AListenerHearsEachNotificationOnceOnTheMainThreadAndNothingOnceRemovedOrGone) {
    Application::setHeadless(true);
    Listener& l = listener();
    VideoAds::addListener(l);
    VideoAds::addListener(l); // again: still one listener
    EXPECT_EQ(VideoAds::listenerCount(), 1u);
    VideoAds::initialize(kGameId, false);
    VideoAds::initialize("7654321", true); // a second initialisation changes nothing
    // The placement is ready when first asked about, so no ready is heard for it; the list below
    // starts with the video itself.
    ASSERT_TRUE(VideoAds::isReady("video"));
    VideoAds::show("video");
    untilFinished(l);
    // The next video loads at once: ready follows.
    EXPECT_THAT(l.heard, ElementsAre("start video", "finish video finished", "ready video"));
    EXPECT_FALSE(l.offMainThread);

    // Removed: what was already on its way is not heard either.
    l.heard.clear();
    step(1);
    ASSERT_TRUE(VideoAds::isReady("video"));
    VideoAds::show("video");
    // The start has been posted by the show but not delivered, so the removal has to hold for
    // notifications already in the queue.
    VideoAds::removeListener(l);
    stepUnscaled(settings.videoSeconds + 1);
    EXPECT_EQ(shownAd(), nullptr) << "the video has played";
    EXPECT_TRUE(l.heard.empty());
    EXPECT_EQ(VideoAds::listenerCount(), 0u);

    // Destroyed: it is no listener any more.
    VideoAds::addListener(l);
    // Destroys the listener itself, so l must not be used from here on.
    World::destroyImmediate(listenerObject());
    EXPECT_EQ(VideoAds::listenerCount(), 0u);
}

TEST_F(VideoAdsTest, ShownVideosFinishAsTheyWerePlayed) {
    struct Case {
        const char* what;
        bool headless;
        std::optional<HouseAdOutcome> outcome;
        const char* placement;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        // Each time the next video loads at once after it: every placement asked about is ready.
        {"headless, to its end", true, std::nullopt, "video", {"start video", "finish video finished", "ready video"}},
        {"skipped", false, HouseAdOutcome::Skip, "rewardedVideo",
         {"start rewardedVideo", "finish rewardedVideo skipped", "ready rewardedVideo"}},
        {"completed in a window", false, HouseAdOutcome::Complete, "video",
         {"start video", "finish video finished", "ready video"}},
        {"failing to play", true, HouseAdOutcome::Fail, "video",
         {"error The video could not be played", "finish video failed", "ready video"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::resetAll();
        loadSceneText(R"({"objects": [{"name": "Listener"}]})");
        use(settings);
        Application::setHeadless(c.headless);
        Listener& l = listener();
        VideoAds::addListener(l);
        VideoAds::initialize(kGameId, false);
        ASSERT_TRUE(VideoAds::isReady(c.placement));
        if (c.outcome) HouseAds::queueOutcome(*c.outcome);
        VideoAds::show(c.placement);
        // An empty outcome also compares unequal to Fail, so the headless case without a chosen
        // outcome is checked here too. A video that fails to play is left out, as it never
        // occupies the placement by playing.
        if (c.outcome != HouseAdOutcome::Fail) {
            EXPECT_FALSE(VideoAds::isReady(c.placement)) << "its one video plays";
        }
        untilFinished(l);
        EXPECT_EQ(l.heard, c.heard);
        EXPECT_FALSE(Time::gameTimePaused());
        step(1);
        EXPECT_TRUE(VideoAds::isReady(c.placement)) << "the next video loads after one has played";
    }
}

TEST_F(VideoAdsTest, ASlowOrFailingNetworkMakesPlacementsWaitAndAskingAgainLoadsAgain) {
    AdServiceSettings s;
    s.loadSeconds = 2;
    s.failRate = 1;
    use(s);
    Listener& l = listener();
    VideoAds::addListener(l);
    VideoAds::initialize(kGameId, false);
    // The asking itself matters: it makes the placement one that is waited for.
    EXPECT_FALSE(VideoAds::isReady("video"));
    VideoAds::show("video");
    step(1);
    // Showing too early ends in a finish as well as an error, so a game waiting for the finish is
    // not left hanging.
    EXPECT_THAT(l.heard, ElementsAre("error The placement \"video\" is not ready", "finish video failed"));
    stepUnscaled(2.1);
    EXPECT_EQ(l.heard.back(), "error The video could not be loaded: Network error");
    // The network is back: asking again starts a new load, ready after the load time, and every
    // placement asked about hears it.
    s.failRate = 0;
    use(s);
    l.heard.clear();
    // Asking about one placement starts the load that serves both. The question about "video" 1.9
    // s later starts no load of its own: 0.2 s after it, at 2.1 s, both are ready, although a load
    // takes 2 s.
    EXPECT_FALSE(VideoAds::isReady("rewardedVideo"));
    stepUnscaled(1.9);
    EXPECT_FALSE(VideoAds::isReady("video"));
    stepUnscaled(0.2);
    EXPECT_TRUE(VideoAds::isReady("video"));
    EXPECT_TRUE(VideoAds::isReady("rewardedVideo"));
    EXPECT_THAT(l.heard, ElementsAre("ready rewardedVideo", "ready video"));
    EXPECT_FALSE(VideoAds::isReady("")) << "a placement has a name";
}

TEST_F(VideoAdsTest, InTestModeTheVideosCarryTheTestBadge) {
    // Test mode is chosen once here for the service, where the other ad interface takes a test
    // device with each request.
    VideoAds::initialize(kGameId, true);
    ASSERT_TRUE(VideoAds::isReady("video"));
    VideoAds::show("video");
    HouseAdView* view = shownAd();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->testBadge->activeInHierarchy());
}

} // namespace
