#pragma once
// The countdown to the next timed video of the second ad service. When its scene starts the
// countdown runs from `timeRemaining` (150 s by default); every frame it takes away the frame
// time (game time: it stands still while game time does), shows "Ads In " and the seconds
// left on `timeText`, and shows `adsNotifatication` once 5 seconds or less are left. On the
// frame after the time reached 0 it logs "Time has run out!", stops, and its routine hides the
// notice, asks `rewardedAdsScript` for the video (ShowNonRewardedAds), waits 3 seconds of game
// time and counts down again from 100. So the first video comes 150 s into the scene and each
// later one 103 s after the one before, whether or not a video was ready.
//
// The label reads "Ads In " and the whole seconds of (time left + 1) modulo 60, two digits: 05
// down to 01 in the last five seconds (00 on the frame that crosses zero).
#include "engine/Component.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardedAdsScript.h"

namespace citydrive {

class AdsTimmer : public Component {
public:
    CITYDRIVE_COMPONENT(AdsTimmer);
    static constexpr float kNoticeSeconds = 5;   // the notice shows from this much left
    static constexpr float kPauseSeconds = 3;    // the timer's rest after a video request
    static constexpr float kNextCountdown = 100; // every countdown after the first

    float timeRemaining = 150;
    bool timerIsRunning = false;
    Ref<Text> timeText;
    Ref<GameObject> adsNotifatication;
    Ref<RewardedAdsScript> rewardedAdsScript;

    void DisplayTime(float timeToDisplay);

    static void describe(TypeBuilder<AdsTimmer>& t);

protected:
    void start() override;
    void update() override;

private:
    Routine showAd();
};

} // namespace citydrive
