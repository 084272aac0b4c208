#pragma once
// The car's pause (the car package's VehiclePause, with the game's windows and ad): the pause
// key (P, or the on-screen pause button's virtual key) flips `pause`, and at the next physics
// step the car freezes or comes back as it was, with the velocity and spin it had.
//   entering: after the body is frozen, `pauseWindow` shown, `GameController` and `GameUi`
//             hidden, `pauseWindow2` shown, and an interstitial asked of `admob`; then the
//             car's controller and wheels are switched off
//   leaving:  after the body is released, `pauseWindow` hidden, `GameController` and `GameUi`
//             shown, `pauseWindow2` hidden; then the wheels and the controller come back and
//             the saved velocities are given back
// A missing window or ad manager is skipped with a warning; without a body nothing freezes.
#include "engine/Component.h"
#include "game/ads/AdMobManager.h"
#include "packages/car/VehiclePause.h"

namespace citydrive {

class RigidbodyPause : public VehiclePause {
public:
    CITYDRIVE_COMPONENT(RigidbodyPause);
    Ref<GameObject> pauseWindow;
    Ref<GameObject> pauseWindow2;
    Ref<GameObject> GameController;
    Ref<GameObject> GameUi;
    Ref<AdMobManager> admob;

    static void describe(TypeBuilder<RigidbodyPause>& t);

protected:
    void onPauseEntered() override;
    void onPauseLeft() override;

private:
    void showWindows(bool paused);
};

} // namespace citydrive
