// The city scene as the game loads it: its layout and driving set-up (its road graph, which only
// the driver reads, is tested in tests/driver/RoadGraphTest.cpp).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "game/vehicles/CarSittingSystem.h"
#include "packages/car/VehicleCameraFollow.h"
#include "packages/car/VehicleStandardInput.h"
#include "packages/car/VehicleController.h"
#include "support/TestWorld.h"

namespace citydrive::test {
namespace {

class CityTest : public WorldTest {
protected:
    // The City starts on foot: the hero gets into the car, as its sit button does.
    static void getIn() {
        GameObject* v = at("/Vehicles");
        ASSERT_TRUE(v && v->getComponent<CarSittingSystem>());
        v->getComponent<CarSittingSystem>()->SitButton();
    }
};

std::size_t countObjects(Transform& t) {
    std::size_t n = 1;
    for (std::size_t i = 0; i < t.childCount(); ++i) n += countObjects(*t.child(i));
    return n;
}

TEST_F(CityTest, LoadsWithItsAreasAndASaneObjectCount) {
    loadScene("City");
    std::size_t objects = 0;
    for (std::size_t i = 0; i < World::activeScene().rootCount(); ++i)
        objects += countObjects(World::activeScene().root(i)->transform());
    EXPECT_GE(objects, 300u);
    // The city's life (street furniture, signals, parked cars and traffic), the hero, the dog,
    // the bikes, the five cars and the gameplay screen bring it to about four thousand seven
    // hundred, its hidden windows and airport counted.
    EXPECT_LE(objects, 5500u);

    for (const char* path : {"/Ground", "/Roads", "/CityArea/Blocks", "/HomeArea/House", "/StuntPark/Ramp", "/AirportGate"})
        EXPECT_NE(at(path), nullptr) << path;
    ASSERT_NE(at("/AirportArea"), nullptr);
    EXPECT_FALSE(at("/AirportArea")->activeInHierarchy()); // shown by the gate
    EXPECT_TRUE(at("/CityArea")->activeInHierarchy());

    // Buildings and street lights share a few meshes; the lights are point lights.
    std::size_t buildings = 0;
    for (MeshRenderer* r : World::findObjectsOfType<MeshRenderer>())
        if (r->mesh == "building") ++buildings;
    EXPECT_GE(buildings, 100u);
    EXPECT_GE(World::findObjectsOfType<Light>().size(), 40u);

    GameObject* car = World::findWithTag("car");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name(), "PlayerCar");
    EXPECT_NE(World::findWithTag("MainCamera"), nullptr);
}

TEST_F(CityTest, GettingInPutsThePlayerInTheRealCarUnderTheFollowCamera) {
    loadScene("City");
    // On foot at first: the car's gate is closed and the car camera is off.
    EXPECT_FALSE(VehicleStandardInput::carDrive);
    EXPECT_FALSE(at("/MainCamera")->activeInHierarchy());
    EXPECT_TRUE(at("/ThirdPersonControllerOwn")->activeInHierarchy());
    getIn();
    EXPECT_TRUE(VehicleStandardInput::carDrive);
    GameObject* car = World::findWithTag("car");
    ASSERT_NE(car, nullptr);
    ASSERT_NE(car->getComponent<VehicleController>(), nullptr);
    auto* body = car->getComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic);
    EXPECT_EQ(car->getComponentsInChildren<WheelCollider>().size(), 4u);

    GameObject* camera = World::findWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->name(), "MainCamera");
    auto* follow = camera->getComponent<VehicleCameraFollow>();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->target.get(), &car->transform());

    // Settled on its four wheels on the road, standing still, the label at 0.
    stepSeconds(2);
    EXPECT_EQ(car->getComponent<VehicleController>()->groundedWheelCount(), 4);
    EXPECT_GT(car->transform().up().y, 0.99f);
    EXPECT_LT(std::fabs(car->getComponent<VehicleController>()->speedKmh()), 0.5f);
    EXPECT_EQ(at("/Canvas/DriveUi/SpeedPanel/Speed")->getComponent<Text>()->text, "    0");
    // The camera is behind the car (the car faces east at the start) and above it.
    const Vec3 toCamera = camera->transform().position() - car->transform().position();
    EXPECT_LT(glm::dot(toCamera, car->transform().forward()), -4.0f);
    EXPECT_GT(toCamera.y, 1.0f);
}

// The player's controls reach the car: the arrow keys and WASD through the named axes, a
// gamepad's stick, which the platform layer hands to the same axes as a held value, and the
// on-screen pedals held by a finger.
enum class Device { Keys, Stick, Touch };

struct Control {
    const char* name;
    Device device;
    KeyCode throttleKey = KeyCode::None;
    KeyCode steerKey = KeyCode::None;
};

// Test listings (and so ctest's test names) show the control's name instead of its bytes.
void PrintTo(const Control& c, std::ostream* os) { *os << c.name; }

class CityDrivingTest : public CityTest, public ::testing::WithParamInterface<Control> {
protected:
    // Fingers on the on-screen controls named (children of /Canvas/GameControls).
    static void touch(const std::vector<std::string>& controls) {
        std::vector<Touch> fingers;
        for (const std::string& name : controls) {
            GameObject* g = at("/Canvas/GameControls/" + name);
            ASSERT_NE(g, nullptr) << name;
            ASSERT_TRUE(g->activeInHierarchy()) << name;
            const Rect r = UiLayout::screenRect(*g->getComponent<RectTransform>(), Canvas::screenSize());
            fingers.push_back(Touch{static_cast<int>(fingers.size()), r.center(), TouchPhase::Stationary});
        }
        Input::setTouches(fingers);
    }
    // Throttle alone, or throttle and steering right, held until told otherwise.
    static void hold(const Control& c, bool throttle, bool steer) {
        switch (c.device) {
        case Device::Keys:
            Input::setKey(c.throttleKey, throttle);
            Input::setKey(c.steerKey, steer);
            break;
        case Device::Stick:
            if (throttle) Input::setAxisOverride("Vertical", 1);
            else Input::clearAxisOverride("Vertical");
            if (steer) Input::setAxisOverride("Horizontal", 1);
            else Input::clearAxisOverride("Horizontal");
            break;
        case Device::Touch: {
            std::vector<std::string> fingers;
            if (throttle) fingers.push_back("Throttle");
            if (steer) fingers.push_back("ArrowSet/Right");
            touch(fingers);
            break;
        }
        }
    }
};

TEST_P(CityDrivingTest, ThrottleAndSteeringDriveTheCarAndTheLabelShowsItsSpeed) {
    const Control& c = GetParam();
    loadScene("City");
    getIn();
    stepSeconds(1);
    GameObject* car = World::findWithTag("car");
    ASSERT_NE(car, nullptr);
    const Vec3 start = car->transform().position();
    const Vec3 forward = car->transform().forward();
    auto* vc = car->getComponent<VehicleController>();
    ASSERT_NE(vc, nullptr);

    hold(c, true, false);
    stepSeconds(3);
    const Vec3 moved = car->transform().position() - start;
    EXPECT_GT(glm::dot(moved, forward), 8.0f) << "the car did not drive ahead";
    EXPECT_GT(vc->speedKmh(), 20.0f);
    const std::string shown = at("/Canvas/DriveUi/SpeedPanel/Speed")->getComponent<Text>()->text;
    const int shownKmh = std::stoi(shown);
    EXPECT_NEAR(shownKmh, vc->speedKmh(), 2.0f) << shown;
    EXPECT_EQ(shown.size(), 5u) << shown; // right-aligned in five characters

    // Steering right turns the car's heading clockwise (from +x towards -z seen from above).
    hold(c, true, true);
    stepSeconds(0.8);
    const Vec3 f = car->transform().forward();
    EXPECT_LT(f.z, -0.05f) << "heading " << f.x << ", " << f.z;
    hold(c, false, false);
}

INSTANTIATE_TEST_SUITE_P(Controls, CityDrivingTest,
                         ::testing::Values(Control{"ArrowKeys", Device::Keys, KeyCode::UpArrow, KeyCode::RightArrow},
                                           Control{"Wasd", Device::Keys, KeyCode::W, KeyCode::D},
                                           Control{"GamepadStick", Device::Stick},
                                           Control{"OnScreenPedals", Device::Touch}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CityTest, OnScreenPedalsRollTheCarWhenLetGoAndTheBrakeStopsItThenBacksItUp) {
    loadScene("City");
    getIn();
    stepSeconds(1);
    auto* vc = World::findWithTag("car")->getComponent<VehicleController>();
    ASSERT_NE(vc, nullptr);
    const auto finger = [](const char* name) {
        GameObject* g = at(std::string("/Canvas/GameControls/") + name);
        const Rect r = UiLayout::screenRect(*g->getComponent<RectTransform>(), Canvas::screenSize());
        Input::setTouches(std::vector<Touch>{Touch{0, r.center(), TouchPhase::Stationary}});
    };
    finger("Throttle");
    stepSeconds(3);
    const float fast = vc->speedKmh();
    ASSERT_GT(fast, 20.0f);
    Input::setTouches({});
    stepSeconds(0.5);
    EXPECT_GT(vc->speedKmh(), fast * 0.8f); // rolling on, no pedal held
    // Held, the brake stops the car, then backs it up (as the down arrow does).
    finger("Brake");
    double stoppedAfter = -1;
    for (double t = 0; t < 3 && stoppedAfter < 0; t += kFrame) {
        step(1);
        if (vc->speedKmh() < 1) stoppedAfter = t;
    }
    EXPECT_GT(stoppedAfter, 0.0) << "still at " << vc->speedKmh() << " km/h";
    EXPECT_LT(stoppedAfter, 2.0);
    stepSeconds(1.5);
    EXPECT_LT(vc->speedKmh(), -3.0f);
    Input::setTouches({});
}

} // namespace
} // namespace citydrive::test
