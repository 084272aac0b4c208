// The timed videos of the second ad service: the countdown of AdsTimmer (first video at 150 s,
// then every 103 s of game time, the "Ads In" notice counting 05 to 01), and what
// RewardedAdsScript pays for them (200 per video watched to its end, exactly once).
#include <gmock/gmock.h>

#include "AdScene.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/AdMobManager.h"
#include "game/ads/AdsTimmer.h"
#include "game/ads/RewardedAdsScript.h"
#include "packages/ads/HouseAdView.h"
#include "packages/ads/HouseAds.h"
#include "packages/ads/VideoAds.h"

using namespace citydrive;
using namespace citydrive::test;
using ::testing::ElementsAre;

namespace {

// Goes in as the `extra` of loadAdScene and links to the notice, its text and the video component
// of that scene, so the names there and here must agree.
const std::string kTimer = R"({"name": "AdsTimer", "components": [{"type": "AdsTimmer",
    "timeText": "/Canvas/AdsNotice/Time#Text", "adsNotifatication": "/Canvas/AdsNotice",
    "rewardedAdsScript": "/VideoAds#RewardedAdsScript"}]})";

class TimedVideos : public AdSceneTest {
protected:
    static AdsTimmer& timer() { return *at("/AdsTimer")->getComponent<AdsTimmer>(); }
    static RewardedAdsScript& service() { return *at("/VideoAds")->getComponent<RewardedAdsScript>(); }
    static int money() { return Prefs::getInt("ToatlMoney", 0); }
    // Runs frames until the log has `n` lines with `fragment` (at most `seconds` unscaled).
    static void untilLogged(const std::string& fragment, int n, double seconds) {
        // The deadline is unscaled because an ad may hold game time in between. The closing check
        // is for equality, so too many lines fail as well as too few.
        const double until = Time::unscaledTime() + seconds;
        while (logCount(fragment) < n && Time::unscaledTime() < until) step(1);
        ASSERT_EQ(logCount(fragment), n) << fragment;
    }
};

TEST_F(TimedVideos, TheFirstVideoComesAfter150SecondsAndEachNextOne103SecondsLaterInGameTime) {
    loadAdScene("Ads", kTimer);
    std::vector<double> asked; // game time of each video request
    std::vector<double> started;
    int seen = 0;
    bool wasShowing = false;
    // The four requests fall near 150, 253, 356 and 459 s of game time. The limit of 600 is
    // unscaled time, which leaves about 140 s for the videos that play in between.
    while (asked.size() < 4 && Time::unscaledTime() < 600) {
        step(1);
        // The timer's log line marks a request, and `seen` lets each line count once.
        if (logCount("Time has run out!") > seen) {
            seen = logCount("Time has run out!");
            asked.push_back(Time::time());
        }
        const bool showing = shownAd() != nullptr;
        // Catches the change from no ad to ad, so a video that stays up for many frames is
        // recorded once.
        if (showing && !wasShowing) {
            started.push_back(Time::time());
            EXPECT_TRUE(Time::gameTimePaused());
        }
        wasShowing = showing;
    }
    ASSERT_EQ(asked.size(), 4u);
    // Counted from the scene's first frame; asked on the frame after the time reached 0.
    EXPECT_NEAR(asked[0], 150 + kFrame, 2.5 * kFrame);
    for (std::size_t i = 1; i < 4; ++i) EXPECT_NEAR(asked[i] - asked[i - 1], 103, 2.5 * kFrame) << i;
    // The loop ends with the fourth request, so the fourth start is in the list only if the video
    // appears on that very frame.
    ASSERT_EQ(started.size(), 4u) << "each request shows a video (the next one loads at once)";
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(started[i], asked[i], 1e-9) << "shown on the frame it is asked";
    EXPECT_EQ(money(), 600) << "three videos watched to their end, the fourth still playing";
}

TEST_F(TimedVideos, TheNoticeShowsForTheLastFiveSecondsCountingFrom05To01) {
    loadAdScene("Ads", kTimer);
    // 150 - 143.5 leaves 6.5 s, and the label reads a second ahead of the whole seconds left: 6 +
    // 1 = 07. The text is kept up to date even while the notice is hidden.
    stepSeconds(143.5);
    EXPECT_FALSE(at("/Canvas/AdsNotice")->activeSelf());
    EXPECT_EQ(textAt("/Canvas/AdsNotice/Time"), "Ads In 07") << "6.5 s left, shown one second ahead";
    std::vector<std::string> shownTexts;
    bool shownEarly = false;
    long crossed = -1; // the frame whose countdown reached 0
    while (logCount("Time has run out!") == 0 && Time::time() < 160) {
        step(1);
        const bool shown = at("/Canvas/AdsNotice")->activeSelf();
        if (shown && timer().timeRemaining > AdsTimmer::kNoticeSeconds) shownEarly = true;
        // A text is stored only when it differs from the last one, so the many frames that show
        // "Ads In 05" make one entry.
        if (shown && (shownTexts.empty() || shownTexts.back() != textAt("/Canvas/AdsNotice/Time")))
            shownTexts.push_back(textAt("/Canvas/AdsNotice/Time"));
        // Remembers the first frame at or below zero while the timer still runs. If that is frame
        // n, the request has to come on frame n + 1.
        if (crossed < 0 && timer().timerIsRunning && timer().timeRemaining <= 0) crossed = Time::frameCount();
    }
    EXPECT_FALSE(shownEarly) << "the notice shows only with 5 s or less left";
    ASSERT_GE(shownTexts.size(), 5u);
    // The first five texts are fixed. A sixth depends on how the frame steps fall around zero, so
    // it is checked separately.
    EXPECT_THAT(std::vector<std::string>(shownTexts.begin(), shownTexts.begin() + 5),
                ElementsAre("Ads In 05", "Ads In 04", "Ads In 03", "Ads In 02", "Ads In 01"));
    EXPECT_LE(shownTexts.size(), 6u) << "the frame that crosses zero may show 00";
    if (shownTexts.size() == 6) {
        EXPECT_EQ(shownTexts[5], "Ads In 00");
    }
    ASSERT_GE(crossed, 0) << "the countdown goes on running through the frame that reaches 0";
    EXPECT_EQ(Time::frameCount(), crossed + 1) << "the request comes on the frame after the time ran out";
    EXPECT_LE(timer().timeRemaining, 0.0f);
    EXPECT_FALSE(at("/Canvas/AdsNotice")->activeSelf()) << "the routine hides the notice";
    EXPECT_NE(shownAd(), nullptr);
}

TEST_F(TimedVideos, WithNoVideoReadyNothingShowsAndTheNextCountdownStartsThreeSecondsLater) {
    AdServiceSettings s;
    // With every load failing, no video gets ready. `use` replaces the settings as a whole, so
    // loadSeconds also returns to its default in this test.
    s.failRate = 1;
    use(s);
    loadAdScene("Ads", kTimer);
    untilLogged("Time has run out!", 1, 200);
    EXPECT_EQ(logCount("Rewarded video is not ready at the moment! Please try again later!"), 1);
    EXPECT_EQ(shownAd(), nullptr);
    EXPECT_FALSE(timer().timerIsRunning);
    const double ranOut = Time::time();
    while (!timer().timerIsRunning && Time::time() < ranOut + 10) step(1);
    EXPECT_NEAR(Time::time() - ranOut, AdsTimmer::kPauseSeconds, 1.5 * kFrame);
    EXPECT_FLOAT_EQ(timer().timeRemaining, AdsTimmer::kNextCountdown);
    untilLogged("Time has run out!", 2, 200);
    // From one request to the next it is 103 s: the 3 s pause and then the new countdown. The
    // rhythm is thus the same as when videos do show.
    EXPECT_NEAR(Time::time() - ranOut, 103, 3 * kFrame);
}

TEST_F(TimedVideos, AVideoWatchedToItsEndPays200OnceAndOneSkippedOrFailingPaysNothing) {
    struct Case {
        const char* what;
        // With nullopt nothing is queued, and in headless mode the video then plays to its end.
        std::optional<HouseAdOutcome> outcome;
        int money;
        const char* warning; // "" for none
    };
    const Case cases[] = {
        {"watched to the end", std::nullopt, 250, "you got reward."},
        {"skipped", HouseAdOutcome::Skip, 50, ""},
        {"failing to play", HouseAdOutcome::Fail, 50, "The ad did not finish due to an error."},
    };
    for (const Case& c : cases) {
        for (bool rewarded : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (rewarded ? ", the rewarded placement" : ", the timed placement"));
            // Each run starts from 50 again, so a paid video gives 250 and an unpaid one leaves
            // 50, whatever the run before it did.
            Prefs::setInt("ToatlMoney", 50);
            Log::clear();
            loadAdScene(rewarded ? "Rewarded" : "Timed");
            // Queued before the video is asked for, so the outcome is already waiting when the ad
            // starts.
            if (c.outcome) HouseAds::queueOutcome(*c.outcome);
            if (rewarded) service().ShowRewardedVideo(7); // any number plays the same video
            else service().ShowNonRewardedAds();
            // The first two frames run even if no ad is up yet, otherwise the loop could end
            // before the video appears. The cap is 1800 frames, about 30 s.
            for (int i = 0; i < 60 * 30 && (i < 2 || shownAd()); ++i) step(1);
            step(2);
            EXPECT_EQ(shownAd(), nullptr);
            EXPECT_EQ(money(), c.money);
            EXPECT_EQ(logCount("you got reward."), std::string(c.warning) == "you got reward." ? 1 : 0);
            EXPECT_EQ(logCount("The ad did not finish due to an error."),
                      std::string(c.warning) == "The ad did not finish due to an error." ? 1 : 0);
        }
    }
}

TEST_F(TimedVideos, ItsListenerIsRegisteredOnceAndGoesWithItsSceneSoAVideoPaysOnceAfterReloads) {
    // Three scenes under different names, each with its own RewardedAdsScript that registers
    // itself. Only the last one is still alive afterwards.
    for (int n = 0; n < 3; ++n) loadAdScene("Scene" + std::to_string(n));
    EXPECT_EQ(VideoAds::listenerCount(), 1u) << "the destroyed scenes' components are no listeners";
    EXPECT_TRUE(VideoAds::hasListener(service()));
    VideoAds::addListener(service()); // registering it again adds nothing
    EXPECT_EQ(VideoAds::listenerCount(), 1u);
    service().ShowNonRewardedAds();
    untilAdCloses();
    step(2);
    // One payment of 200. If the components of the two earlier scenes were still listening, the
    // same video could pay up to 600.
    EXPECT_EQ(money(), 200);
    EXPECT_EQ(logCount("you got reward."), 1);
    // Gone while its video plays: the video plays on, nobody is paid, nothing is called.
    service().ShowRewardedVideo(1);
    // The object goes at once, in the middle of the video, so the listener count is checked
    // without running a frame.
    World::destroyImmediate(at("/VideoAds"));
    EXPECT_EQ(VideoAds::listenerCount(), 0u);
    untilAdCloses();
    step(2);
    // Still the 200 from the first video: the second one ended with no listener left to pay for
    // it.
    EXPECT_EQ(money(), 200);
}

TEST_F(TimedVideos, TheCountdownStandsStillWhileAnAdHoldsGameTime) {
    loadAdScene("Ads", kTimer);
    stepSeconds(10);
    const float left = timer().timeRemaining;
    const std::string label = textAt("/Canvas/AdsNotice/Time");
    // This ad comes from the manager and not from the timer's own video service, so the countdown
    // has to stop for any ad that holds game time.
    manager().showInterstitial();
    // Stepped in unscaled time because game time does not move here. The equality below is exact:
    // not even one frame may be subtracted.
    stepUnscaled(3);
    EXPECT_EQ(timer().timeRemaining, left);
    EXPECT_EQ(textAt("/Canvas/AdsNotice/Time"), label);
    untilAdCloses();
    stepSeconds(1);
    // One second of stepping plus the frame that untilAdCloses runs after the ad, hence left - 1 -
    // kFrame.
    EXPECT_NEAR(timer().timeRemaining, left - 1 - kFrame, 2 * kFrame);
}

} // namespace
