// The car's pause: it freezes the car, swaps the play interface for the pause windows and asks
// for an interstitial every time; unpausing gives the car back its velocity and spin.
#include "game/ads/RigidbodyPause.h"

#include "AdScene.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "packages/ads/HouseAdView.h"
#include "packages/car/VehicleController.h"

#include <gmock/gmock.h>

using namespace citydrive;
using namespace citydrive::test;

namespace {

// The windows are linked by object path, while "#AdMobManager" picks a component on the object.
// The paths must match the names that loadAdScene builds.
const std::string kLinks = R"("pauseWindow": "/Canvas/PauseWindow", "pauseWindow2": "/Canvas/PauseShade",
    "GameController": "/Canvas/GameControls", "GameUi": "/Canvas/DriveUi", "admob": "/AdMob#AdMobManager")";

// A body in the air with nothing to slow it: the velocity it gets back is exactly its own.
const std::string kFloatingBody = R"({"name": "Body", "position": [0, 50, 0], "components": [
    {"type": "Rigidbody", "useGravity": false, "drag": 0, "angularDrag": 0}, {"type": "BoxCollider"},
    {"type": "RigidbodyPause", )" +
                                  kLinks + "}]}";

// The ground box is 1 thick and centred at -0.5, so its top lies at y = 0 and the car drops onto
// it from 0.6. The template already has its pause component, so the links are set by
// "Component.field" instead of adding a second one.
const std::string kCarOnGround = R"({"name": "Ground", "components": [{"type": "BoxCollider", "size": [400, 1, 400],
    "center": [0, -0.5, 0]}]},
    {"template": "CityCar", "name": "PlayerCar", "position": [0, 0.6, 0], "set": {
    "RigidbodyPause.pauseWindow": "/Canvas/PauseWindow", "RigidbodyPause.pauseWindow2": "/Canvas/PauseShade",
    "RigidbodyPause.GameController": "/Canvas/GameControls", "RigidbodyPause.GameUi": "/Canvas/DriveUi",
    "RigidbodyPause.admob": "/AdMob#AdMobManager"}})";

// Two fields of the pause matter to these tests: `pause` is what was asked for and flips at once,
// while `m_pausedState` is what the car has done about it and follows at a physics step.
class CarPause : public AdSceneTest {
protected:
    static RigidbodyPause& pauseOf(const std::string& path) { return *at(path)->getComponent<RigidbodyPause>(); }
    static Rigidbody& bodyOf(const std::string& path) { return *at(path)->getComponent<Rigidbody>(); }
    // The key is down for exactly one frame. Releasing it after the step lets the next call count
    // as a new press.
    static void pressP() {
        Input::setKey(KeyCode::P, true);
        step(1);
        Input::setKey(KeyCode::P, false);
    }
    // Frames until the pause has taken effect at a physics step (or not, after a few frames).
    static void untilPaused(RigidbodyPause& p, bool paused) {
        // A frame need not contain a physics step, so a few are allowed. When the state is already
        // the wanted one, no frame runs at all.
        for (int i = 0; i < 5 && p.m_pausedState != paused; ++i) step(1);
        ASSERT_EQ(p.m_pausedState, paused);
    }
    static bool shown(const std::string& path) { return at(path)->activeSelf(); }
    // The two pause windows and the two play objects must always be in opposite states, so a swap
    // that stops halfway fails here.
    static void expectPlayInterface(bool play) {
        EXPECT_EQ(shown("/Canvas/PauseWindow"), !play);
        EXPECT_EQ(shown("/Canvas/PauseShade"), !play);
        EXPECT_EQ(shown("/Canvas/GameControls"), play);
        EXPECT_EQ(shown("/Canvas/DriveUi"), play);
    }
};

TEST_F(CarPause, PausingFreezesShowsThePauseWindowsAndAnInterstitialAndUnpausingGivesTheVelocityBack) {
    loadAdScene("Ads", kFloatingBody);
    Rigidbody& body = bodyOf("/Body");
    RigidbodyPause& pause = pauseOf("/Body");
    body.setVelocity({3, 0, 4});
    body.setAngularVelocity({0, 1, 0});
    step(2);
    // Cleared after the scene has loaded, so the ad counts below start from zero at the first
    // pause.
    Log::clear();
    pressP();
    untilPaused(pause, true);
    EXPECT_TRUE(body.isKinematic);
    expectPlayInterface(false);
    ASSERT_NE(shownAd(), nullptr) << "an interstitial each time the car pauses";
    EXPECT_TRUE(Time::gameTimePaused());
    // The saved values are compared while the body is kinematic, when its own velocity no longer
    // tells how it was moving.
    EXPECT_NEAR(glm::length(pause.m_velocity - Vec3(3, 0, 4)), 0, 1e-4);
    EXPECT_NEAR(glm::length(pause.m_angularVelocity - Vec3(0, 1, 0)), 0, 1e-4);
    // If this press got through, it would flip `pause` back to false and the car would start
    // moving once the ad closes. Both fields are therefore checked after the ad has gone.
    pressP(); // under the ad the game's keys read nothing
    untilAdCloses();
    EXPECT_TRUE(pause.m_pausedState);
    EXPECT_TRUE(pause.pause) << "the press under the ad did not reach the car";
    // Two lines by the end of the first ad and four by the end of the second: each pause adds two.
    EXPECT_EQ(logCount("OnAdLoaded event received."), 2);
    const Vec3 frozenAt = at("/Body")->transform().position();
    // The ad has closed by now, so it is the kinematic body and not a stopped clock that has to
    // hold the car in place.
    stepSeconds(2);
    EXPECT_EQ(at("/Body")->transform().position(), frozenAt) << "the car stands frozen behind the pause windows";
    EXPECT_EQ(body.velocity(), Vec3(0));

    pressP();
    untilPaused(pause, false);
    EXPECT_FALSE(body.isKinematic);
    expectPlayInterface(true);
    step(1);
    // Velocity added on top of one that was still there would give (6, 0, 8), which is 5 away from
    // (3, 0, 4) and far outside the tolerance.
    EXPECT_NEAR(glm::length(body.velocity() - Vec3(3, 0, 4)), 0, 1e-3) << "its own velocity, not twice it";
    EXPECT_NEAR(glm::length(body.angularVelocity() - Vec3(0, 1, 0)), 0, 1e-3);
    EXPECT_EQ(shownAd(), nullptr) << "unpausing shows no ad";

    // The next pause asks again: the used interstitial is made again and, loading at once,
    // shown at once.
    pressP();
    untilPaused(pause, true);
    EXPECT_NE(shownAd(), nullptr);
    untilAdCloses();
    EXPECT_EQ(logCount("OnAdLoaded event received."), 4);
}

TEST_F(CarPause, TheCarsControllerAndWheelsRestWhilePausedAndTheCarRollsOnAfter) {
    loadAdScene("Ads", kCarOnGround);
    stepSeconds(1.5); // settles on its wheels
    Rigidbody& body = bodyOf("/PlayerCar");
    RigidbodyPause& pause = pauseOf("/PlayerCar");
    auto* controller = at("/PlayerCar")->getComponent<VehicleController>();
    const auto wheels = at("/PlayerCar")->getComponentsInChildren<WheelCollider>(true);
    // The count keeps the wheel loops below from passing on an empty list.
    ASSERT_EQ(wheels.size(), 4u);
    // The speed is set directly once the car has settled, so the test does not depend on how fast
    // it accelerates.
    body.setVelocity(at("/PlayerCar")->transform().forward() * 8.0f);
    step(1);
    pressP();
    untilPaused(pause, true);
    EXPECT_FALSE(controller->enabled());
    for (WheelCollider* w : wheels) EXPECT_FALSE(w->enabled());
    // A copy taken while paused, so the comparison after the pause does not depend on what the
    // component does with its field.
    const Vec3 saved = pause.m_velocity;
    // Set to 8 and expected above 6: the car may lose a little speed in the frames before the
    // pause takes effect.
    EXPECT_GT(glm::length(saved), 6.0f);
    untilAdCloses();
    pressP();
    untilPaused(pause, false);
    EXPECT_TRUE(controller->enabled());
    for (WheelCollider* w : wheels) EXPECT_TRUE(w->enabled());
    // The tolerance is wider than for the floating body, because this car is on its wheels again
    // and they act on its speed.
    EXPECT_NEAR(glm::length(body.velocity() - saved), 0, 0.3) << "it rolls on at the speed it had";
}

TEST_F(CarPause, WithoutItsAdManagerOrWindowsItStillFreezesAndRestoresTheCar) {
    // `links` is the JSON the pause component gets, `warnings` are the lines its missing links
    // must log, and `ad` says whether an interstitial is still expected.
    struct Case {
        const char* what;
        std::string links;
        std::vector<std::string> warnings;
        bool ad;
    };
    const Case cases[] = {
        {"no ad manager",
         R"("pauseWindow": "/Canvas/PauseWindow", "pauseWindow2": "/Canvas/PauseShade",
             "GameController": "/Canvas/GameControls", "GameUi": "/Canvas/DriveUi")",
         {"RigidbodyPause on /Body: admob is not set"},
         false},
        {"no windows",
         R"("admob": "/AdMob#AdMobManager")",
         {"RigidbodyPause on /Body: pauseWindow is not set", "RigidbodyPause on /Body: GameController is not set",
          "RigidbodyPause on /Body: GameUi is not set", "RigidbodyPause on /Body: pauseWindow2 is not set"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case loads under its own name, so the second one starts from a new scene with a new
        // body.
        loadAdScene(c.what, R"({"name": "Body", "position": [0, 50, 0], "components": [
            {"type": "Rigidbody", "useGravity": false, "drag": 0}, {"type": "BoxCollider"},
            {"type": "RigidbodyPause", )" +
                                c.links + "}]}");
        Rigidbody& body = bodyOf("/Body");
        body.setVelocity({0, 0, 5});
        step(1);
        // Cleared after loading and before the toggle, so the count of 1 below belongs to this
        // pause alone.
        Log::clear();
        pauseOf("/Body").togglePause(); // the pause button's operation
        untilPaused(pauseOf("/Body"), true);
        EXPECT_TRUE(body.isKinematic);
        for (const std::string& w : c.warnings) EXPECT_EQ(logCount(w), 1) << w;
        EXPECT_EQ(shownAd() != nullptr, c.ad);
        // The ad holds game time, so it has to close before the unpause can take effect at a
        // physics step.
        if (c.ad) untilAdCloses();
        pauseOf("/Body").togglePause();
        untilPaused(pauseOf("/Body"), false);
        step(1);
        // The body has no gravity and no drag, so the 5 along z must come back almost exactly even
        // when links are missing.
        EXPECT_NEAR(body.velocity().z, 5, 1e-3);
    }
}

// A button that reaches the pause of every car in a scene flips only the car in play.
TEST_F(CarPause, TheButtonsOperationIsIgnoredByTheHiddenCarAsItsKeyIs) {
    loadAdScene("Ads", kFloatingBody);
    RigidbodyPause& pause = pauseOf("/Body");
    at("/Body")->setActive(false);
    // The call is made directly on the component of an inactive object, so the component itself
    // has to refuse it.
    pause.togglePause();
    EXPECT_FALSE(pause.pause);
    at("/Body")->setActive(true);
    // Frames after showing the car again prove that the call was dropped and not kept for later.
    step(5);
    EXPECT_FALSE(pause.m_pausedState);
    // The same call on the visible car does work, so the check above cannot pass merely because
    // togglePause does nothing.
    pause.togglePause();
    untilPaused(pause, true);
}

TEST_F(CarPause, FlippingThePauseTwiceBetweenTwoPhysicsStepsChangesNothing) {
    loadAdScene("Ads", kFloatingBody);
    RigidbodyPause& pause = pauseOf("/Body");
    // No frame runs between the two calls: `pause` goes to true and back to false before a physics
    // step can look at it. The car must then neither freeze nor swap its windows, and no ad may be
    // asked for.
    pause.togglePause();
    pause.togglePause();
    step(5);
    EXPECT_FALSE(pause.m_pausedState);
    EXPECT_FALSE(bodyOf("/Body").isKinematic);
    EXPECT_EQ(shownAd(), nullptr);
    expectPlayInterface(true);
}

} // namespace
