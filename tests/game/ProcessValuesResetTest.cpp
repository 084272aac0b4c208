// The game's and the packages' process-wide values (flags shared between scenes, single
// instances, the cursor lock, the vibration queue) are put back by the reset for tests.
#include <gtest/gtest.h>

#include <functional>

#include "engine/Engine.h"
#include "engine/World.h"
#include "game/ads/AdMobManager.h"
#include "game/menus/BackgroundButtonSound.h"
#include "game/missions/CheckPointTimer.h"
#include "game/missions/LevelTimer.h"
#include "game/missions/WaypointController.h"
#include "packages/ads/AdServiceSettings.h"
#include "packages/ads/HouseAds.h"
#include "packages/ads/VideoAds.h"
#include "packages/input/TouchInput.h"
#include "packages/vibration/Vibration.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// Walks a table of process-wide values and proves for each that Engine::resetAll() puts it back. A
// row pairs a label for the failure trace with one lambda that changes the value and one that
// tells whether it stands at its starting state. The loop runs change, check, reset, check, all in
// one test and one process, so a row begins with whatever the reset of the row before it left. A
// value that joins the reset is covered by adding a row here.
class GameProcessValues : public WorldTest {};

TEST_F(GameProcessValues, GoBackToTheirValuesAtStartWithTheReset) {
    // Both lambdas reach static state alone and capture nothing, so a row needs no set-up. isBack
    // has to answer false right after change and true after the reset, or the loop fails the row.
    struct Case {
        const char* value;
        std::function<void()> change;
        std::function<bool()> isBack;
    };
    const Case cases[] = {
        {"stopgametime", [] { WaypointController::stopgametime = true; },
         [] { return !WaypointController::stopgametime.get(); }},
        {"timeRemaining", [] { LevelTimer::timeRemaining = 3.0f; },
         [] { return LevelTimer::timeRemaining.get() == 10.0f; }},
        {"the checkpoint timer", [] { CheckPointTimer::checkPoint = World::createObject("Clock")->addComponent<CheckPointTimer>(); },
         [] { return !CheckPointTimer::checkPoint.get(); }},
        {"the menu click sound",
         [] { BackgroundButtonSound::instance = World::createObject("Click")->addComponent<BackgroundButtonSound>(); },
         [] { return !BackgroundButtonSound::instance.get(); }},
        {"the cursor lock", [] { TouchInput::setCursorLocked(true); }, [] { return !TouchInput::cursorLocked(); }},
        {"the controls' cover", [] { TouchInput::cover(); }, [] { return !TouchInput::covered(); }},
        {"whichAds", [] { AdMobManager::whichAds = 2; }, [] { return AdMobManager::whichAds.get() == 0; }},
        {"the dog's unlocks",
         [] {
             // Assigning true twice leaves two unlocks waiting, because the value counts instead
             // of holding a flag. A reset that took back just one would leave waiting() at 1 and
             // fail the row.
             AdMobManager::dogController = true;
             AdMobManager::dogController = true;
         },
         [] { return AdMobManager::dogController.waiting() == 0; }},
        {"the motorbike's unlock", [] { AdMobManager::bikeController = true; }, [] { return !AdMobManager::bikeController; }},
        {"the ad manager made last",
         [] { AdMobManager::_AdMobInstance = World::createObject("Ads")->addComponent<AdMobManager>(); },
         [] { return !AdMobManager::_AdMobInstance.get(); }},
        {"the last interstitial", [] { AdMobManager::interstitial = std::make_shared<InterstitialAd>("unit"); },
         [] { return !AdMobManager::interstitial.get(); }},
        {"an ad's chosen outcome", [] { HouseAds::queueOutcome(HouseAdOutcome::Skip); },
         [] { return HouseAds::queuedOutcomes() == 0; }},
        {"the ad services' settings",
         [] {
             AdServiceSettings s;
             // Has to differ from the 15 seconds that isBack compares with, or the change would
             // not show.
             s.videoSeconds = 2;
             AdServiceSettings::setForRun(s);
         },
         [] { return AdServiceSettings::current().videoSeconds == 15.0f; }},
        {"the video service", [] { VideoAds::initialize("1234567", false); }, [] { return !VideoAds::isInitialized(); }},
        {"the vibration queue", [] { Vibration::vibrate(30); }, [] { return Vibration::requests().empty(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        c.change();
        // Guards the row itself: if change had no effect, the check after the reset would pass
        // without proving anything.
        EXPECT_FALSE(c.isBack()) << "the change shows";
        Engine::resetAll();
        EXPECT_TRUE(c.isBack());
    }
}

} // namespace
