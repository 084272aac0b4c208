// The bike choice on the City's bike HUD, and getting off a bike at speed or crashed, on the
// real City: the choice button shows on the motorbike only and its panel only while riding;
// each choice puts the hero on that model where the last one stood, with the gauges, camera,
// minimap and recovery keys on it, the other models hidden and parked, and rides on; the
// next ride after getting off takes the model chosen last. A bike left at speed or crashed
// is parked upright, not crashed, its rider hidden, and is ridden again as it should be.
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdMobManager.h"
#include "game/progress/Minimap.h"
#include "game/riding/CrashController.h"
#include "game/riding/KeyBoardShortCuts.h"
#include "game/riding/NitrousUI.h"
#include "game/riding/RagdollManager.h"
#include "game/riding/RiddenBikeSwitch.h"
#include "game/riding/Speedometer.h"
#include "game/vehicles/BikeCamera.h"
#include "game/vehicles/CarSittingSystem.h"
#include "game/vehicles/Input_Manager.h"
#include "game/vehicles/PlayerMover.h"
#include "packages/bike/BikeController.h"
#include "packages/bike/NitrousManager.h"
#include "game/vehicles/CityTest.h"
#include "support/TestWorld.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace citydrive;
using namespace citydrive::test;

namespace {

const std::string kHud = "/Canvas/BikeControls";
const std::string kChoose = kHud + "/ChooseBikeButton";
const std::string kPanel = kHud + "/BikeChoice";
const std::vector<std::string> kModels = {"/Motorbike", "/Moped", "/Chopper", "/Pushbike"};

class CityBikeChoice : public CityTest {
protected:
    static void press(KeyCode k) {
        Input::setKey(k, true);
        step(1);
        Input::setKey(k, false);
        step(1);
    }
    // The paid motorbike ride, put on the empty road north of the home heading east.
    static void rideMotorbike() {
        AdMobManager::bikeController = true;
        step(2);
        ASSERT_TRUE(system().onMotorbike());
        system().bikeRB->teleport(Vec3(-280, 0.1f, -197), math::fromEuler(Vec3(0, 90, 0)));
        step(30);
    }
    static void throttle(double seconds) {
        Input::holdKey(KeyCode::UpArrow, true);
        stepSeconds(seconds);
        Input::holdKey(KeyCode::UpArrow, false);
    }
    static float groundDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec3(a.x - b.x, 0, a.z - b.z)); }
    static float headingGap(float a, float b) {
        const float d = std::fmod(std::abs(a - b), 360.0f);
        return std::min(d, 360 - d);
    }
    // One bike of the motorbike's models is shown, simulated and driven, with its rider; every
    // other is hidden and parked.
    static void expectOnlyRidden(const std::string& ridden) {
        for (const std::string& m : kModels) {
            SCOPED_TRACE(m);
            GameObject* g = at(m);
            ASSERT_TRUE(g);
            const auto* c = g->getComponent<BikeController>();
            const auto* input = g->getComponentInChildren<Input_Manager>(true);
            const auto* rb = g->getComponent<Rigidbody>();
            if (m == ridden) {
                EXPECT_TRUE(g->activeInHierarchy());
                EXPECT_TRUE(c->enabled());
                EXPECT_TRUE(input->enabled());
                EXPECT_FALSE(rb->isKinematic);
                EXPECT_TRUE(shown(m + "/Rider"));
            } else {
                EXPECT_FALSE(g->activeSelf());
                EXPECT_FALSE(c->enabled());
                EXPECT_FALSE(input->enabled());
                EXPECT_TRUE(rb->isKinematic);
                EXPECT_FALSE(at(m + "/Rider")->activeSelf());
            }
        }
    }
};

TEST_F(CityBikeChoice, TheChoiceButtonShowsOnTheMotorbikeOnlyAndItsPanelOnlyWhileRiding) {
    loadCity();
    EXPECT_FALSE(shown(kChoose)) << "on foot";
    EXPECT_FALSE(shown(kPanel));
    rideMotorbike();
    EXPECT_TRUE(shown(kChoose));
    EXPECT_FALSE(shown(kPanel)) << "closed until asked for";
    click(kChoose);
    EXPECT_TRUE(shown(kPanel));
    click(kPanel + "/CloseButton");
    EXPECT_FALSE(shown(kPanel));
    click(kChoose);
    // Off with the panel open: it is gone with the bike HUD and closed on the next ride.
    system().GetOffBike();
    step(2);
    EXPECT_FALSE(shown(kHud));
    EXPECT_FALSE(shown(kPanel));
    system().SitBiCycleButton();
    step(2);
    EXPECT_TRUE(shown(kHud));
    EXPECT_FALSE(shown(kChoose)) << "the bicycle is one model: nothing to choose";
    EXPECT_FALSE(shown(kPanel));
    system().GetOffBike();
    step(2);
    rideMotorbike();
    EXPECT_TRUE(shown(kChoose));
    EXPECT_FALSE(shown(kPanel));
}

TEST_F(CityBikeChoice, EachChoiceRidesThatModelInPlaceWithGaugesCameraMapAndKeysOnItAndRidesOn) {
    loadCity();
    rideMotorbike();
    throttle(1.5);
    struct Case {
        const char* button;
        const char* model;
        bool nitrous; // and an engine: the motor models
    };
    // From the motocross through every other model and back to it.
    const Case cases[] = {{"MopedButton", "/Moped", true},
                          {"ChopperButton", "/Chopper", true},
                          {"BicycleButton", "/Pushbike", false},
                          {"MotocrossButton", "/Motorbike", true}};
    auto* keys = at("/Riding")->getComponent<KeyBoardShortCuts>();
    auto* speedo = at(kHud + "/Gauges")->getComponent<Speedometer>();
    auto* nitrous = at(kHud + "/Gauges/Nitrous")->getComponent<NitrousUI>();
    auto* camera = at("/MotorbikeCamera")->getComponent<BikeCamera>();
    auto* map = at("/Canvas/GamePlay/Minimap")->getComponent<Minimap>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        GameObject* before = system().bike.get();
        const Vec3 place = before->transform().position();
        const float heading = before->transform().eulerAngles().y;
        click(kChoose);
        click(kPanel + "/" + c.button);
        GameObject* model = at(c.model);
        ASSERT_TRUE(model);
        EXPECT_FALSE(shown(kPanel)) << "the choice closes the panel";
        step(2);
        EXPECT_TRUE(system().onMotorbike()) << "the hero stays on";
        EXPECT_FALSE(shown("/ThirdPersonControllerOwn"));
        EXPECT_EQ(system().bike.get(), model);
        EXPECT_EQ(&system().bikeRB->gameObject(), model);
        expectOnlyRidden(c.model);
        EXPECT_LT(groundDistance(model->transform().position(), place), 0.5f) << "in the last one's place";
        EXPECT_LT(headingGap(model->transform().eulerAngles().y, heading), 2.0f) << "with its heading";
        EXPECT_GT(model->transform().up().y, 0.98f);

        auto* controller = model->getComponent<BikeController>();
        EXPECT_EQ(speedo->controller.get(), controller);
        EXPECT_EQ(keys->currentBike.get(), model);
        EXPECT_EQ(keys->rbController.get(), controller) << "F acts on it";
        EXPECT_EQ(nitrous->nitrousScript.get(), c.nitrous ? model->getComponent<NitrousManager>() : nullptr);
        EXPECT_EQ(shown(kHud + "/Gauges/Nitrous"), c.nitrous);
        EXPECT_EQ(camera->target.get(), model);
        EXPECT_EQ(camera->BikerMan.get(), at(std::string(c.model) + "/Rider"));
        // Its own engine sound, on; the pedal bike has none (and the motor models get theirs
        // back after it).
        auto* engine = model->getComponent<AudioSource>();
        EXPECT_EQ(system().bikeAudioSource.get(), engine);
        EXPECT_EQ(engine != nullptr, c.nitrous);
        if (engine) {
            EXPECT_TRUE(engine->enabled());
        }
        EXPECT_EQ(movedByPlayer(), &model->transform()) << "the minimap follows it";

        // Rides on, the speed gauge reading it.
        const Vec3 start = model->transform().position();
        throttle(2);
        EXPECT_FALSE(controller->crashed);
        EXPECT_GT(groundDistance(model->transform().position(), start), 3.0f);
        EXPECT_NE(textAt(kHud + "/Gauges/Speed"), "0 Kmph");
        const Vec2 layer = at("/Canvas/GamePlay/Minimap/Window/Roads")->getComponent<RectTransform>()->anchoredPosition;
        const Vec3 now = model->transform().position();
        EXPECT_NEAR(layer.x, -now.x * map->unitsPerMetre, 0.5f) << "the map centred on it";
        EXPECT_NEAR(layer.y, -now.z * map->unitsPerMetre, 0.5f);
        // And F puts it back after a crash.
        controller->crashed = true;
        step(30);
        press(KeyCode::F);
        EXPECT_FALSE(controller->crashed);
        step(20);
    }
}

TEST_F(CityBikeChoice, OffTheChosenModelItStaysParkedWhereHeLeftItAndTheNextRideTakesIt) {
    loadCity();
    rideMotorbike();
    click(kChoose);
    click(kPanel + "/ChopperButton");
    step(2);
    throttle(2);
    GameObject* chopper = at("/Chopper");
    system().GetOffBike();
    step(5);
    EXPECT_TRUE(shown("/ThirdPersonControllerOwn"));
    EXPECT_TRUE(chopper->activeSelf()) << "parked where he got off";
    EXPECT_TRUE(chopper->getComponent<Rigidbody>()->isKinematic);
    EXPECT_FALSE(chopper->getComponent<BikeController>()->enabled());
    EXPECT_FALSE(shown("/Chopper/Rider"));
    EXPECT_FALSE(shown("/Motorbike"));
    const Vec3 parked = chopper->transform().position();
    EXPECT_LT(groundDistance(at("/ThirdPersonControllerOwn")->transform().position(), parked), 3.5f);
    AdMobManager::bikeController = true;
    step(2);
    EXPECT_TRUE(system().onMotorbike());
    expectOnlyRidden("/Chopper");
    EXPECT_LT(groundDistance(chopper->transform().position(), parked), 0.3f);
}

// A choice while the bike lies crashed: the new model stands and rides, the crashed one is
// parked stood up and no longer crashed, and its rider sits on it posed when it is chosen again.
TEST_F(CityBikeChoice, AChoiceFromACrashedBikeRidesTheNewOneAndTheOldOneComesBackWhole) {
    loadCity();
    rideMotorbike();
    BikeController& motocross = *at("/Motorbike")->getComponent<BikeController>();
    auto* rider = at("/Motorbike/Rider")->getComponent<RagdollManager>();
    throttle(1);
    motocross.crashed = true;
    step(60);
    ASSERT_TRUE(rider->ragdoll());
    click(kChoose);
    click(kPanel + "/MopedButton");
    step(2);
    EXPECT_FALSE(motocross.crashed);
    EXPECT_GT(at("/Motorbike")->transform().up().y, 0.99f);
    BikeController& moped = *at("/Moped")->getComponent<BikeController>();
    EXPECT_FALSE(moped.crashed);
    EXPECT_GT(at("/Moped")->transform().up().y, 0.98f) << "stood up, not lying as the other did";
    expectOnlyRidden("/Moped");
    const Vec3 start = moped.transform().position();
    throttle(2);
    EXPECT_FALSE(moped.crashed);
    EXPECT_GT(groundDistance(moped.transform().position(), start), 2.0f);

    click(kChoose);
    click(kPanel + "/MotocrossButton");
    step(2);
    expectOnlyRidden("/Motorbike");
    EXPECT_FALSE(rider->ragdoll());
    for (const auto& r : rider->rbs) EXPECT_TRUE(r->isKinematic);
    throttle(2);
    EXPECT_FALSE(motocross.crashed);
}

TEST_F(CityBikeChoice, NoSwitchUnlessTheMotorbikeIsRiddenAndOnlyOntoItsModels) {
    loadCity();
    auto* bikes = at("/Riding")->getComponent<RiddenBikeSwitch>();
    bikes->RideModel(at("/Moped")); // inactive: `at` finds hidden objects too
    EXPECT_FALSE(at("/Moped")->activeSelf()) << "on foot";
    system().SitBiCycleButton();
    step(2);
    bikes->RideModel(at("/Moped"));
    EXPECT_FALSE(at("/Moped")->activeSelf()) << "on the bicycle";
    EXPECT_TRUE(system().onBicycle());
    system().GetOffBike();
    step(2);
    rideMotorbike();
    bikes->RideModel(at("/Bicycle"));
    bikes->RideModel(nullptr);
    step(2);
    EXPECT_EQ(system().bike.get(), at("/Motorbike")) << "the City's bicycle is not a model of the motorbike";
    EXPECT_TRUE(system().onMotorbike());
    EXPECT_FALSE(system().onBicycle());
    expectOnlyRidden("/Motorbike");
}

// Getting off at speed: the stop that parks the bike is no crash, then or on the next ride,
// wherever in its sampling window the crash controller is when he gets off.
TEST_F(CityBikeChoice, ABikeLeftAtSpeedIsParkedUncrashedAndRiddenAgainNormally) {
    const int windowFrames = static_cast<int>(std::ceil(CrashController::kWindowSeconds / kFrame)) + 1;
    for (int phase = 0; phase < windowFrames; ++phase) {
        SCOPED_TRACE("off " + std::to_string(phase) + " frames later");
        loadCity();
        rideMotorbike();
        BikeController& bike = *system().bikeRb_Controller;
        throttle(2.5);
        step(phase);
        ASSERT_GT(bike.currentSpeed, 8.0f);
        system().GetOffBike();
        step(30);
        EXPECT_FALSE(bike.crashed) << "the motorbike parked crashed";
        AdMobManager::bikeController = true;
        step(2);
        ASSERT_TRUE(system().onMotorbike());
        const Vec3 start = bike.transform().position();
        throttle(2);
        EXPECT_FALSE(bike.crashed);
        EXPECT_GT(groundDistance(bike.transform().position(), start), 3.0f);

        system().GetOffBike();
        system().SitBiCycleButton();
        step(2);
        BikeController& bicycle = *system().bicycleRb_Controller;
        system().bicycleRB->teleport(Vec3(-280, 0.1f, -197), math::fromEuler(Vec3(0, 90, 0)));
        step(30);
        throttle(5);
        step(phase);
        ASSERT_GT(bicycle.currentSpeed, 5.5f);
        system().GetOffBike();
        step(30);
        EXPECT_FALSE(bicycle.crashed) << "the bicycle parked crashed";
    }
}

// Off a crashed bike: it is stood up and no longer crashed, the ragdoll goes with the rider's
// figure, and the next ride sits him on it posed.
TEST_F(CityBikeChoice, OffACrashedBikeItStandsUncrashedWithoutItsRagdollAndTheNextRideIsNormal) {
    loadCity();
    rideMotorbike();
    BikeController& bike = *system().bikeRb_Controller;
    GameObject* bikeObj = &bike.gameObject();
    auto* rider = at("/Motorbike/Rider")->getComponent<RagdollManager>();
    GameObject* wall = World::createObject("TestWall");
    wall->transform().setPosition(Vec3(-255, 1.5f, -197));
    wall->addComponent<BoxCollider>()->size = Vec3(1, 3, 10);
    Input::holdKey(KeyCode::UpArrow, true);
    for (int i = 0; i < 600 && !bike.crashed; ++i) step(1);
    Input::holdKey(KeyCode::UpArrow, false);
    ASSERT_TRUE(bike.crashed);
    step(60);
    ASSERT_TRUE(rider->ragdoll());

    system().GetOffBike();
    step(30);
    EXPECT_FALSE(bike.crashed);
    EXPECT_GT(bikeObj->transform().up().y, 0.99f) << "left lying";
    EXPECT_FALSE(shown("/Motorbike/Rider")) << "the ragdoll left lying in the road";
    EXPECT_TRUE(shown("/ThirdPersonControllerOwn"));

    AdMobManager::bikeController = true;
    step(2);
    ASSERT_TRUE(system().onMotorbike());
    EXPECT_FALSE(rider->ragdoll());
    for (const auto& r : rider->rbs) EXPECT_TRUE(r->isKinematic);
    // Turned away from the wall, he rides off.
    system().bikeRB->teleport(bikeObj->transform().position() + Vec3(0, 0.05f, 0), math::fromEuler(Vec3(0, -90, 0)));
    step(10);
    const Vec3 start = bikeObj->transform().position();
    throttle(2);
    EXPECT_FALSE(bike.crashed);
    EXPECT_FALSE(rider->ragdoll());
    EXPECT_GT(groundDistance(bikeObj->transform().position(), start), 3.0f);
}

} // namespace
