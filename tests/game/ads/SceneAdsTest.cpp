// The ads of the real scenes: each scene that carries ads has its own ad units and banner
// form and one banner shows whatever the player went through; in the city the pause button
// freezes the car and the whole game under an interstitial, and the video offer pays 200.
#include <gmock/gmock.h>

#include "engine/FrameLoop.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioListener.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "game/ads/AdMobManager.h"
#include "game/ads/RigidbodyPause.h"
#include "game/missions/LevelTimer.h"
#include "game/vehicles/CarSittingSystem.h"
#include "game/ads/AdScene.h"
#include "packages/ads/AdServiceSettings.h"
#include "packages/ads/HouseAdView.h"
#include "packages/car/VehicleController.h"
#include "support/TestWorld.h"

namespace citydrive::test {
namespace {

// Runs on the game's own scenes instead of the small JSON one. The load time is set to zero in
// SetUp, before a test loads its scene.
class SceneAds : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        adsLoadAtOnce();
    }
    // The button must be visible in the whole hierarchy, since a player could not press a hidden
    // one. A failed ASSERT leaves this helper only, and the calling test goes on.
    static void click(const std::string& path) {
        GameObject* g = at(path);
        ASSERT_TRUE(g && g->activeInHierarchy()) << path;
        ASSERT_TRUE(g->getComponent<Button>()->click()) << path;
        step(1);
    }
    // The City starts on foot: the hero gets into the chosen car as its sit button would do.
    static void getIntoTheCar() {
        at("/Vehicles")->getComponent<CarSittingSystem>()->SitButton();
        step(1);
    }
    static HouseAdView* shownAd() {
        GameObject* overlay = at("/HouseAds");
        return overlay ? overlay->getComponentInChildren<HouseAdView>() : nullptr;
    }
    static void untilAdCloses() {
        // The cap is in frames, 3600 or about a minute, because game time does not advance while
        // the ad shows.
        for (int i = 0; i < 60 * 60 && shownAd(); ++i) step(1);
        ASSERT_EQ(shownAd(), nullptr);
        step(1);
    }
    // Counts the overlay's direct children by name, so a banner left over from an earlier scene
    // makes the result 2. Without an overlay it is 0.
    static int banners() {
        GameObject* overlay = at("/HouseAds");
        int n = 0;
        for (std::size_t i = 0; overlay && i < overlay->transform().childCount(); ++i)
            n += overlay->transform().child(i)->gameObject().name() == "HouseAdBanner" ? 1 : 0;
        return n;
    }
};

TEST_F(SceneAds, EachSceneWithAdsHasItsOwnAdUnitsAndFormAndOneBannerShowsThroughThemAll) {
    struct Case {
        const char* scene;
        bool onTop;
    };
    // MainMenu comes again at the end to check the return to a scene that was already visited,
    // after the others have changed the banner's form.
    const Case cases[] = {
        {"MainMenu", true}, {"Garage", false}, {"ModeSelection", false}, {"City", false}, {"MainMenu", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        loadScene(c.scene);
        AdMobManager* m = AdMobManager::_AdMobInstance.get().get();
        ASSERT_NE(m, nullptr);
        // The static instance must be the manager found in the world now, not one that belonged to
        // the scene before.
        EXPECT_EQ(m, World::findObjectOfType<AdMobManager>());
        // Each id has to contain the scene's name between slashes, as in "/City/", so an id copied
        // from another scene fails.
        for (const std::string* id : {&m->bannerAdId, &m->interstitialAdId, &m->rewardVideoAdId})
            EXPECT_NE(id->find(std::string("/") + c.scene + "/"), std::string::npos) << *id;
        EXPECT_EQ(m->isOnTop, c.onTop);
        EXPECT_FALSE(m->isDebug);
        EXPECT_EQ(AdMobManager::bannerView.get()->layout().position, c.onTop ? AdPosition::Custom : AdPosition::Bottom);
        step(1);
        // Still one after every load: the new scene's banner must not pile up beside the earlier
        // one.
        EXPECT_EQ(banners(), 1);
        EXPECT_TRUE(at("/HouseAds/HouseAdBanner")->activeInHierarchy());
    }
}

TEST_F(SceneAds, TheCitysPauseFreezesTheCarAndTheWholeGameUnderAnInterstitialAndResumeBringsItBack) {
    // The choices are stored before the scene loads, so the City finds them when it starts.
    Prefs::setInt("Mode", 3);
    // The garage's third car: the pause button reaches the chosen car, whichever it is.
    Prefs::setInt("CarSelected", 2);
    loadScene("City");
    getIntoTheCar();
    Input::setAxisOverride("Vertical", 1);
    stepSeconds(3);
    // The throttle is let go before the pause, so the speed after resuming comes from the restored
    // velocity and not from fresh acceleration.
    Input::clearAxisOverride("Vertical");
    auto& car = *at("/PlayerCar2")->getComponent<Rigidbody>();
    const float speed = glm::length(car.velocity());
    ASSERT_GT(speed, 3.0f) << "the car drives";

    click("/Canvas/DriveUi/PauseButton");
    // The click only asks for the pause. These frames let a physics step carry it out.
    step(2);
    auto& pause = *at("/PlayerCar2")->getComponent<RigidbodyPause>();
    ASSERT_TRUE(pause.m_pausedState);
    EXPECT_FALSE(at("/PlayerCar")->getComponent<RigidbodyPause>()->pause) << "a hidden car's pause ignores the button";
    EXPECT_TRUE(shown("/Canvas/PauseWindow"));
    EXPECT_TRUE(shown("/Canvas/PauseShade"));
    EXPECT_FALSE(shown("/Canvas/DriveUi"));
    EXPECT_FALSE(shown("/Canvas/GameControls"));
    ASSERT_NE(shownAd(), nullptr);
    EXPECT_TRUE(Time::gameTimePaused());
    EXPECT_TRUE(AudioListener::paused()) << "the game is muted under the ad";
    const Vec3 at0 = at("/PlayerCar2")->transform().position();
    const double time0 = Time::time();
    // About two seconds of frames under the ad. Position and game time are then compared for exact
    // equality, as even one physics step would move the car.
    for (int i = 0; i < 120; ++i) step(1);
    EXPECT_EQ(at("/PlayerCar2")->transform().position(), at0);
    EXPECT_EQ(Time::time(), time0);
    untilAdCloses();
    EXPECT_FALSE(AudioListener::paused());
    EXPECT_FALSE(Time::gameTimePaused());
    EXPECT_TRUE(pause.m_pausedState) << "the car stays paused behind the pause window";

    // Resuming is possible only now: the ad has closed but the pause window is still up, so two
    // separate things held the car.
    click("/Canvas/PauseWindow/ResumeButton");
    step(2);
    EXPECT_FALSE(pause.m_pausedState);
    EXPECT_TRUE(shown("/Canvas/DriveUi"));
    EXPECT_FALSE(shown("/Canvas/PauseWindow"));
    EXPECT_NEAR(glm::length(car.velocity()), glm::length(pause.m_velocity), 0.5) << "it rolls on";
    // The car coasts for a few frames between the measurement and the freeze, so the saved speed
    // may be somewhat lower, but not below 80% of it.
    EXPECT_GT(glm::length(pause.m_velocity), speed * 0.8f);
}

TEST_F(SceneAds, AMissionsClockAndStartRoutineStandStillWhileAnAdShows) {
    Prefs::setInt("Mode", 1);
    Prefs::setInt("WhichLevel", 3);
    loadScene("City");
    at("/Canvas/Level3Box")->setActive(true);
    click("/Canvas/Level3Box/StartButton");
    // The start routine's 3 s countdown is under way when an ad covers the game.
    AdMobManager::_AdMobInstance.get()->showInterstitial();
    ASSERT_NE(shownAd(), nullptr);
    // 240 frames are about 4 s, longer than the 3 s countdown. A routine that ran on unscaled time
    // would have started the mission by now.
    for (int i = 0; i < 60 * 4; ++i) step(1);
    EXPECT_FALSE(shown("/Missions/Mission3")) << "4 s under the ad: the countdown has not ended";
    untilAdCloses();
    // Nearly the whole countdown is still to run, as just the click's own frame passed before the
    // ad. The 0.1 s on top is slack for frame steps.
    stepSeconds(3.1);
    ASSERT_TRUE(shown("/Missions/Mission3"));
    ASSERT_TRUE(shown("/Canvas/MissionClock"));
    stepSeconds(2);
    // A plain float copy, so it keeps the old value while the clock's static moves on.
    const float left = LevelTimer::timeRemaining;
    AdMobManager::_AdMobInstance.get()->showInterstitial(); // used: made again, loads at once
    ASSERT_NE(shownAd(), nullptr);
    for (int i = 0; i < 60 * 4; ++i) step(1);
    EXPECT_EQ(LevelTimer::timeRemaining.get(), left) << "the mission's time limit waits for the ad";
    untilAdCloses();
    stepSeconds(1);
    // Expected one second less than before the ad. The few frames of tolerance cover the one that
    // untilAdCloses runs after the ad has gone.
    EXPECT_NEAR(LevelTimer::timeRemaining.get(), left - 1, 3 * kFrame);
}

TEST_F(SceneAds, TheCitysVideoOfferPays200ForAVideoWatchedToItsEnd) {
    Prefs::setInt("Mode", 3);
    // Starting from 40 shows that the 200 is added to the money: 40 + 200 = 240, where a plain
    // overwrite would leave 200.
    Prefs::setInt("ToatlMoney", 40);
    loadScene("City");
    getIntoTheCar();
    click("/Canvas/DriveUi/VideoOffer");
    ASSERT_NE(shownAd(), nullptr);
    untilAdCloses();
    step(1);
    EXPECT_EQ(Prefs::getInt("ToatlMoney"), 240);
}

} // namespace
} // namespace citydrive::test
