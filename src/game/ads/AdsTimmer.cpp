/*
 * Counts down in update() and hands over to the showAd() routine when the time is up.
 * timerIsRunning passes control between them: update() clears it before it starts the routine, and
 * the routine sets it again after its pause, so update() starts no second one meanwhile.
 */
#include "game/ads/AdsTimmer.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/TypeBuilder.h"
#include "game/missions/MissionObjects.h"

namespace citydrive {

void AdsTimmer::start() { timerIsRunning = true; }

void AdsTimmer::update() {
    if (!timerIsRunning) return;
    // Again on every such frame; a missing notice is skipped quietly here (60 times a second)
    // and named once an ad is due.
    if (timeRemaining >= 0 && timeRemaining <= kNoticeSeconds)
        if (GameObject* notice = adsNotifatication.get()) notice->setActive(true);
    // The frame that crosses zero still returns here: 0.01 left and a 0.016 frame give -0.006, and
    // the next frame handles the timeout.
    if (timeRemaining > 0) {
        timeRemaining -= Time::deltaTime();
        DisplayTime(timeRemaining);
        return;
    }
    Log::info("Time has run out!");
    timerIsRunning = false;
    timeRemaining = 0;
    startRoutine(showAd());
}

Routine AdsTimmer::showAd() {
    missions::setShown(adsNotifatication, false, *this, "adsNotifatication");
    if (RewardedAdsScript* ads = rewardedAdsScript.get()) ads->ShowNonRewardedAds();
    else missions::warnMissing(*this, "rewardedAdsScript");
    co_await waitSeconds(kPauseSeconds);
    timeRemaining = kNextCountdown;
    timerIsRunning = true;
}

void AdsTimmer::DisplayTime(float timeToDisplay) {
    // "{1:00}" over minutes and seconds: only the seconds show.
    const missions::ClockReading r = missions::clockReading(timeToDisplay);
    // With 75.4 left the clock reads 76.4 seconds, or 1:16, and the label shows "Ads In 16".
    if (Text* label = timeText.get()) label->text = fmt::format("Ads In {:02}", r.seconds);
}

void AdsTimmer::describe(TypeBuilder<AdsTimmer>& t) {
    t.field("timeRemaining", &AdsTimmer::timeRemaining)
        .field("timerIsRunning", &AdsTimmer::timerIsRunning)
        .field("timeText", &AdsTimmer::timeText)
        .field("adsNotifatication", &AdsTimmer::adsNotifatication)
        .field("rewardedAdsScript", &AdsTimmer::rewardedAdsScript)
        .op("DisplayTime", &AdsTimmer::DisplayTime);
}

} // namespace citydrive
