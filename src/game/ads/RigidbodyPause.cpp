/*
 * Fills in the entering and leaving hooks of VehiclePause with window switching and an ad request.
 * One helper serves both directions: the pause windows follow `paused`, and the play objects take
 * its opposite.
 */
#include "game/ads/RigidbodyPause.h"

#include "engine/TypeBuilder.h"
#include "game/missions/MissionObjects.h"

namespace citydrive {

void RigidbodyPause::showWindows(bool paused) {
    missions::setShown(pauseWindow, paused, *this, "pauseWindow");
    missions::setShown(GameController, !paused, *this, "GameController");
    missions::setShown(GameUi, !paused, *this, "GameUi");
    missions::setShown(pauseWindow2, paused, *this, "pauseWindow2");
}

void RigidbodyPause::onPauseEntered() {
    showWindows(true);
    // The ad is asked for on entering only; leaving the pause just switches the windows back.
    if (AdMobManager* ads = admob.get()) ads->showInterstitial();
    else missions::warnMissing(*this, "admob");
}

void RigidbodyPause::onPauseLeft() { showWindows(false); }

void RigidbodyPause::describe(TypeBuilder<RigidbodyPause>& t) {
    t.base<VehiclePause>()
        .field("pauseWindow", &RigidbodyPause::pauseWindow)
        .field("pauseWindow2", &RigidbodyPause::pauseWindow2)
        .field("GameController", &RigidbodyPause::GameController)
        .field("GameUi", &RigidbodyPause::GameUi)
        .field("admob", &RigidbodyPause::admob);
}

} // namespace citydrive
