// The vehicle manager: every car disabled at start but the selected one; disable detaches a
// car's controls and holds it on the brake; select moves the shared input, telemetry and
// camera to the new car.
#include "packages/car/VehicleManager.h"

#include "CarFixture.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "packages/car/VehicleFactory.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// Builds three cars 10 m apart along x, a HUD object with the shared input and telemetry, a camera
// rig, and a manager that knows them all. The manager's object stays inactive until a test
// activates it and steps once, so its start sees a full list and the test's own settings. The
// tests then select or disable cars by index and read the result from the cars' inputs and from
// the targets of the three shared components.
class CarManager : public CarTest {
protected:
    void SetUp() override {
        CarTest::SetUp();
        for (int i = 0; i < 3; ++i) {
            CarBuildOptions o;
            o.name = "Car" + std::to_string(i);
            // The index doubles as the preset, so the three cars take the enum values 0, 1 and 2.
            o.preset = static_cast<CarPreset>(i);
            o.engineSound = false;
            cars[i] =
                VehicleFactory::createCar(o, {10.0f * static_cast<float>(i), 0, 0})->getComponent<VehicleController>();
        }
        GameObject* hud = World::createObject("Hud");
        sharedInput = hud->addComponent<VehicleStandardInput>();
        telemetry = hud->addComponent<VehicleTelemetry>();
        camera = World::createObject("CameraRig")->addComponent<VehicleCameraFollow>();
        GameObject* m = World::createObject("Vehicles");
        // Switched off before the component is added: the list and the shared references below
        // must be filled before the manager starts.
        m->setActive(false);
        manager = m->addComponent<VehicleManager>();
        for (auto* c : cars) manager->vehicles.push_back(&c->gameObject());
        manager->sharedInput = sharedInput;
        manager->sharedTelemetry = telemetry;
        manager->sharedCamera = camera;
    }
    // The input on the car itself, a different component from sharedInput on the HUD.
    static VehicleStandardInput* ownInput(VehicleController* c) { return c->getComponent<VehicleStandardInput>(); }

    VehicleController* cars[3] = {};
    VehicleManager* manager = nullptr;
    VehicleStandardInput* sharedInput = nullptr;
    VehicleTelemetry* telemetry = nullptr;
    VehicleCameraFollow* camera = nullptr;
};

TEST_F(CarManager, StartDisablesEveryCarButTheSelectedOne) {
    // The middle car, so that one car before it and one after it must be disabled; the other tests
    // start with index 0.
    manager->selectedIndex = 1;
    manager->gameObject().setActive(true);
    step(1);
    for (int i : {0, 2}) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(ownInput(cars[i])->enabled());
        EXPECT_FLOAT_EQ(cars[i]->throttleInput, 0);
        EXPECT_FLOAT_EQ(cars[i]->brakeInput, 1);
    }
    EXPECT_TRUE(cars[1]->enabled());
    EXPECT_TRUE(ownInput(cars[1])->enabled());
    EXPECT_EQ(sharedInput->target.get(), cars[1]);
    EXPECT_EQ(telemetry->target.get(), cars[1]);
    EXPECT_EQ(camera->target.get(), &cars[1]->transform());
    EXPECT_EQ(manager->selected(), cars[1]);
    // The objects of the cars are not switched.
    for (auto* c : cars) EXPECT_TRUE(c->gameObject().activeSelf());
}

TEST_F(CarManager, SelectMovesControlsAndReadoutsToTheNewCar) {
    manager->gameObject().setActive(true);
    step(1);
    // Switched off by hand, so the next check shows that selecting a car enables its controller
    // again.
    cars[2]->setEnabled(false);
    manager->selectVehicle(2);
    EXPECT_TRUE(cars[2]->enabled());
    EXPECT_FLOAT_EQ(cars[2]->brakeInput, 0);
    EXPECT_EQ(sharedInput->target.get(), cars[2]);
    EXPECT_EQ(telemetry->target.get(), cars[2]);
    EXPECT_EQ(camera->target.get(), &cars[2]->transform());
    // The car selected before is detached and braked.
    EXPECT_FALSE(ownInput(cars[0])->enabled());
    EXPECT_FLOAT_EQ(cars[0]->brakeInput, 1);

    // The selected car drives through its input; the telemetry reads it.
    Input::setAxisOverride("Vertical", 1);
    stepSeconds(2);
    Input::clearAxisOverride("Vertical");
    EXPECT_GT(cars[2]->speed(), 3.0f);
    // The axis override is not tied to one car, so a car at rest here shows that the old one no
    // longer listens.
    EXPECT_NEAR(cars[0]->speed(), 0, 0.05f);
    EXPECT_FLOAT_EQ(telemetry->speed(), cars[2]->speed());
    EXPECT_FLOAT_EQ(telemetry->speedKmh(), cars[2]->speed() * 3.6f);
    EXPECT_EQ(telemetry->gear(), cars[2]->currentGear());
    EXPECT_GE(telemetry->gear(), 1);
    EXPECT_FLOAT_EQ(telemetry->engineRpm(), cars[2]->engineRpm());

    manager->selectNextVehicle(); // wraps round to the first car
    EXPECT_EQ(manager->selectedIndex, 0);
    EXPECT_EQ(telemetry->target.get(), cars[0]);
    // Steps back from index 0, which wraps to the last car, 2.
    manager->selectPreviousVehicle();
    EXPECT_EQ(manager->selectedIndex, 2);
}

TEST_F(CarManager, DisableDetachesTheCarAndHoldsItOnTheBrake) {
    manager->gameObject().setActive(true);
    step(1);
    Input::setAxisOverride("Vertical", 1);
    stepSeconds(2);
    // The car must be rolling first, or standing still at the end would prove nothing about the
    // brake.
    ASSERT_GT(cars[0]->speed(), 3.0f);
    manager->disableVehicle(0);
    EXPECT_FALSE(ownInput(cars[0])->enabled());
    EXPECT_FALSE(sharedInput->target);
    // "Vertical" is still held at 1 during these three seconds, so the car has to stop against a
    // pressed throttle.
    stepSeconds(3);
    Input::clearAxisOverride("Vertical");
    EXPECT_FLOAT_EQ(cars[0]->throttleInput, 0);
    EXPECT_FLOAT_EQ(cars[0]->brakeInput, 1);
    EXPECT_NEAR(cars[0]->speed(), 0, 0.05f); // the player's throttle no longer reaches it
}

TEST_F(CarManager, OutOfRangeIndicesAreLoggedAndChangeNothing) {
    manager->gameObject().setActive(true);
    step(1);
    // The nearest bad values on both sides of the valid range 0 to 2.
    for (int bad : {-1, 3}) {
        manager->selectVehicle(bad);
        manager->disableVehicle(bad);
    }
    // Two bad indices, each passed to two methods, give 2 * 2 = 4 messages.
    EXPECT_EQ(Log::count("VehicleManager: no vehicle at index"), 4u);
    EXPECT_EQ(manager->selectedIndex, 0);
    EXPECT_EQ(sharedInput->target.get(), cars[0]);
    EXPECT_TRUE(ownInput(cars[0])->enabled());
}

} // namespace
