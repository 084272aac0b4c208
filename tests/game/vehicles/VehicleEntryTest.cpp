// Getting in and out of every vehicle on the real City: the City starts on foot with the car
// input gate closed, the saved car is the one that stands and is driven, the sit and get-off
// sequences switch cameras, controls, HUD and markers, the camera hands back a second after
// leaving the car (and not after getting back in), the motorbike's unlock mounts the hero from
// wherever he is (out of the car first, after the bicycle), the hero always gets off beside
// the vehicle, and the car is set upright from its button.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/AdMobManager.h"
#include "game/vehicles/BikeCamera.h"
#include "game/vehicles/CarRotation.h"
#include "game/vehicles/CarSittingSystem.h"
#include "game/vehicles/Input_Manager.h"
#include "packages/bike/BikeController.h"
#include "packages/car/VehicleCameraFollow.h"
#include "packages/car/VehicleController.h"
#include "packages/car/VehicleEngineAudio.h"
#include "packages/car/VehicleStandardInput.h"
#include "game/vehicles/CityTest.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// The tests call the vehicle entry system or click the City's own buttons, then read the result
// from which objects are shown and which camera is main. Getting in and out takes effect inside
// the call, so many checks come before a frame is stepped; steps are added where something is due
// later, such as the camera hand-back or an unlock waiting to be taken.
class VehicleEntry : public CityTest {
protected:
    static GameObject* hero() { return at("/ThirdPersonControllerOwn"); }
    static std::string mainCamera() {
        // The path makes a failed comparison name the camera that took over; "none" stands for no
        // main camera.
        const Camera* c = Camera::main();
        return c ? c->gameObject().path() : "none";
    }
    // Camera::main() gives a single camera, so a second one left switched on would go unseen
    // there; this count of tagged cameras that are active and enabled shows it.
    static int liveMainCameras() {
        int n = 0;
        for (GameObject* g : World::findGameObjectsWithTag("MainCamera"))
            if (auto* c = g->getComponent<Camera>(); c && c->isActiveAndEnabled()) ++n;
        return n;
    }
    // The hero is on his feet beside `vehicle`: shown, on the ground, none of the vehicle's
    // solid colliders where he stands, and within a couple of metres of it.
    static void expectBeside(const GameObject& vehicle) {
        // A failed ASSERT in here returns from this helper alone; the calling test goes on.
        ASSERT_TRUE(hero()->activeInHierarchy());
        const Vec3 feet = hero()->transform().position();
        const Vec3 v = vehicle.transform().position();
        // Measured flat, because height has its own check below.
        const float apart = glm::length(Vec3(feet.x - v.x, 0, feet.z - v.z));
        EXPECT_GT(apart, 0.6f);
        EXPECT_LT(apart, 3.5f);
        EXPECT_NEAR(feet.y, v.y, 0.6f);
        // The sphere spans 0.65 m to 1.25 m above the feet, clear of the ground the hero stands
        // on. Touching other colliders is no failure; just those attached to this vehicle's body
        // count.
        for (const Collider* c : Physics::overlapSphere(feet + Vec3(0, 0.95f, 0), 0.3f))
            EXPECT_NE(c->attachedRigidbody(), vehicle.getComponent<Rigidbody>())
                << "the hero stands inside " << c->gameObject().path();
    }
};

TEST_F(VehicleEntry, TheCityStartsOnFootWithTheGateClosedAndTheParkedCarIgnoresTheStick) {
    // The last City was left while driving: the gate is still open in the process.
    VehicleStandardInput::carDrive = true;
    // Loading must close the gate by itself: the flag is static and was set to true just above, so
    // it survives the scene change unless the City resets it.
    loadCity();
    EXPECT_FALSE(VehicleStandardInput::carDrive);
    EXPECT_TRUE(shown("/ThirdPersonControllerOwn"));
    EXPECT_TRUE(shown("/Canvas/PlayerControls"));
    EXPECT_FALSE(shown("/Canvas/DriveUi"));
    EXPECT_FALSE(shown("/Canvas/GameControls"));
    EXPECT_FALSE(shown("/MainCamera"));
    EXPECT_EQ(mainCamera(), "/PlayerCamera/Pivot/Arm/Camera");
    EXPECT_TRUE(shown("/Canvas/ScreenIndicatorCar"));
    EXPECT_FALSE(shown("/Canvas/ScreenIndicatorHome"));
    GameObject* car = at("/PlayerCar");
    stepSeconds(2); // settled on its springs
    const Vec3 parked = car->transform().position();
    const Vec3 home = hero()->transform().position();
    // The same axis moves the hero on foot and feeds the car's throttle when driving, so one push
    // shows both that the hero responds and that the closed gate keeps the car still.
    Input::setAxisOverride("Vertical", 1);
    stepSeconds(2);
    Input::clearAxisOverride("Vertical");
    EXPECT_GT(glm::length(hero()->transform().position() - home), 3.0f) << "the hero walks";
    EXPECT_LT(glm::length(car->transform().position() - parked), 0.05f) << "the parked car moved";
    EXPECT_FLOAT_EQ(car->getComponent<VehicleController>()->throttleInput, 0);
}

TEST_F(VehicleEntry, TheSavedCarIsTheOneThatStandsAndIsDrivenAndABadChoiceMeansTheFirst) {
    struct Case {
        std::optional<int> saved;
        int car;
    } cases[] = {{std::nullopt, 0}, {2, 2}, {4, 4}, {5, 0}, {-1, 0}};
    // The position in this array is the saved index, so the row {2, 2} expects /PlayerCar2 shown
    // and the other four hidden, while {5, 0} lies one past the end and falls back to /PlayerCar.
    const char* const names[] = {"/PlayerCar", "/PlayerCar1", "/PlayerCar2", "/PlayerCar3", "/PlayerCar4"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved ? std::to_string(*c.saved) : "missing");
        // The choice has to be stored before loadCity(), because the car is already picked when
        // that returns.
        if (c.saved) Prefs::setInt("CarSelected", *c.saved);
        else Prefs::deleteKey("CarSelected");
        loadCity();
        for (int i = 0; i < 5; ++i) EXPECT_EQ(shown(names[i]), i == c.car) << names[i];
        EXPECT_EQ(system().myCar.get(), at(names[c.car]));
        system().SitButton();
        step(2);
        EXPECT_EQ(at("/MainCamera")->getComponent<VehicleCameraFollow>()->target.get(), &at(names[c.car])->transform());
        Input::setAxisOverride("Vertical", 1);
        stepSeconds(1.5);
        Input::clearAxisOverride("Vertical");
        EXPECT_GT(at(names[c.car])->getComponent<VehicleController>()->speedKmh(), 5.0f);
    }
}

TEST_F(VehicleEntry, InAndOutOfTheCarSwitchesCamerasControlsAndMarkersAndLeavesTheHeroBesideIt) {
    loadCity();
    GameObject* car = at("/PlayerCar");
    // No frame runs from here until the throttle is pushed, so the whole switch must be complete
    // when SitButton() returns.
    system().SitButton();
    EXPECT_FALSE(shown("/PlayerCamera"));
    EXPECT_TRUE(shown("/Canvas/DriveUi"));
    EXPECT_TRUE(shown("/MainCamera"));
    EXPECT_TRUE(at("/MainCamera")->getComponent<VehicleCameraFollow>()->enabled());
    EXPECT_TRUE(car->getComponent<VehicleController>()->enabled());
    EXPECT_TRUE(VehicleStandardInput::carDrive);
    EXPECT_TRUE(car->getComponent<VehicleEngineAudio>()->isActiveAndEnabled());
    EXPECT_TRUE(car->getComponentInChildren<CarRotation>(true)->enabled());
    EXPECT_FALSE(shown("/Canvas/PlayerControls"));
    EXPECT_TRUE(shown("/Canvas/GameControls"));
    EXPECT_FALSE(shown("/ThirdPersonControllerOwn"));
    EXPECT_TRUE(shown("/Canvas/ScreenIndicatorHome"));
    EXPECT_FALSE(shown("/Canvas/ScreenIndicatorCar"));
    EXPECT_EQ(mainCamera(), "/MainCamera");

    Input::setAxisOverride("Vertical", 1);
    stepSeconds(2);
    Input::clearAxisOverride("Vertical");
    const float speed = car->getComponent<VehicleController>()->speedKmh();
    // Without real speed here, the later check that the car keeps over half of it would prove
    // little.
    ASSERT_GT(speed, 15.0f);

    ASSERT_TRUE(at("/Canvas/GameControls/GetOutButton")->getComponent<Button>()->click());
    EXPECT_FALSE(VehicleStandardInput::carDrive);
    EXPECT_FALSE(shown("/Canvas/DriveUi"));
    EXPECT_FALSE(car->getComponent<VehicleEngineAudio>()->isActiveAndEnabled());
    EXPECT_TRUE(shown("/Canvas/PlayerControls"));
    EXPECT_FALSE(shown("/Canvas/PlayerControls/SitCarButton"));
    // Has to come before the next step: the car is still rolling and would soon leave the hero
    // behind, past the 3.5 m limit.
    expectBeside(*car);
    // For a second the car's camera stays, still, with the on-foot one switched off.
    EXPECT_TRUE(shown("/PlayerCamera"));
    EXPECT_TRUE(shown("/MainCamera"));
    EXPECT_FALSE(at("/MainCamera")->getComponent<VehicleCameraFollow>()->enabled());
    EXPECT_EQ(mainCamera(), "/MainCamera");
    // The car rolls on by itself, no input reaching it.
    step(2);
    EXPECT_FLOAT_EQ(car->getComponent<VehicleController>()->throttleInput, 0);
    EXPECT_FLOAT_EQ(car->getComponent<VehicleController>()->brakeInput, 0);
    EXPECT_GT(car->getComponent<VehicleController>()->speedKmh(), 0.5f * speed);
    // With the two frames above this makes about 1.08 s since leaving, just past the one-second
    // hand-back.
    stepSeconds(1.05);
    EXPECT_FALSE(shown("/MainCamera"));
    EXPECT_EQ(mainCamera(), "/PlayerCamera/Pivot/Arm/Camera");
    EXPECT_TRUE(car->getComponent<VehicleController>()->enabled()); // left running, inputs at zero
}

TEST_F(VehicleEntry, GettingBackInWithinTheSecondKeepsTheCarCamera) {
    loadCity();
    system().SitButton();
    step(10);
    system().SitOutButton();
    stepSeconds(0.5);
    system().SitButton();
    // The hand-back from getting out falls due 0.5 s into this wait, which runs to 2 s after
    // leaving. If getting back in did not void it, it would switch the car camera off under the
    // driver.
    stepSeconds(1.5);
    EXPECT_TRUE(shown("/MainCamera"));
    EXPECT_TRUE(at("/MainCamera")->getComponent<VehicleCameraFollow>()->enabled());
    EXPECT_FALSE(shown("/PlayerCamera"));
    EXPECT_EQ(mainCamera(), "/MainCamera");
    EXPECT_EQ(liveMainCameras(), 1);
}

TEST_F(VehicleEntry, KeyOLeavesTheCarButNotABike) {
    loadCity();
    system().SitButton();
    step(5);
    Input::setKey(KeyCode::O, true);
    step(1);
    Input::setKey(KeyCode::O, false);
    EXPECT_FALSE(VehicleStandardInput::carDrive);
    EXPECT_TRUE(shown("/ThirdPersonControllerOwn"));
    // Lets the car's camera hand-back finish, so the bicycle is mounted from a settled on-foot
    // state.
    stepSeconds(1.2);
    system().SitBiCycleButton();
    step(2);
    Input::setKey(KeyCode::O, true);
    step(1);
    Input::setKey(KeyCode::O, false);
    step(1);
    EXPECT_FALSE(shown("/ThirdPersonControllerOwn"));
    EXPECT_EQ(mainCamera(), "/BicycleCamera");
}

TEST_F(VehicleEntry, TheMotorbikeUnlockMountsTheHeroOnTheNextFrameForOneRide) {
    loadCity();
    GameObject* bike = at("/Motorbike");
    ASSERT_TRUE(bike->getComponent<Rigidbody>()->isKinematic);
    EXPECT_FALSE(shown("/Motorbike/Rider")) << "a parked motorbike with its rider on";
    system().OpenBikePanel();
    EXPECT_TRUE(shown("/Canvas/BikeBuyPanel"));
    system().SitBikeButton(); // no unlock: nothing
    EXPECT_TRUE(shown("/ThirdPersonControllerOwn"));
    // Setting this stands for a payout; the next frame takes it, mounts the hero and leaves it
    // false, so one payout does not mount him twice.
    AdMobManager::bikeController = true;
    step(1);
    EXPECT_FALSE(AdMobManager::bikeController);
    EXPECT_FALSE(shown("/ThirdPersonControllerOwn"));
    EXPECT_FALSE(shown("/Canvas/BikeBuyPanel"));
    EXPECT_TRUE(shown("/Canvas/BikeControls"));
    EXPECT_FALSE(bike->getComponent<Rigidbody>()->isKinematic);
    EXPECT_TRUE(bike->getComponent<BikeController>()->enabled());
    EXPECT_TRUE(at("/Motorbike/RiderInput")->getComponent<Input_Manager>()->enabled());
    EXPECT_EQ(mainCamera(), "/MotorbikeCamera");
    EXPECT_TRUE(shown("/Canvas/ScreenIndicatorHome"));
    EXPECT_TRUE(shown("/Motorbike/Rider"));

    const Vec3 start = bike->transform().position();
    // The motorbike's Input_Manager reads the arrow keys, so a key is held here where the car
    // tests override an axis.
    Input::setKey(KeyCode::UpArrow, true);
    stepSeconds(3);
    Input::setKey(KeyCode::UpArrow, false);
    EXPECT_GT(glm::length(bike->transform().position() - start), 5.0f);
    stepSeconds(2);

    ASSERT_TRUE(at("/Canvas/BikeControls/GetOffButton")->getComponent<Button>()->click());
    EXPECT_TRUE(bike->getComponent<Rigidbody>()->isKinematic);
    EXPECT_FALSE(at("/Motorbike/RiderInput")->getComponent<Input_Manager>()->enabled());
    EXPECT_FALSE(shown("/MotorbikeCamera"));
    EXPECT_FALSE(shown("/Canvas/BikeControls"));
    // An up vector with y over 0.99 is within about 8 degrees of vertical.
    EXPECT_GT(bike->transform().up().y, 0.99f) << "parked leaning";
    EXPECT_FALSE(shown("/Motorbike/Rider"));
    expectBeside(*bike);
    step(1);
    EXPECT_EQ(mainCamera(), "/PlayerCamera/Pivot/Arm/Camera");
}

TEST_F(VehicleEntry, AMotorbikeUnlockInTheCarGetsTheHeroOutFirstAndOnTheBicycleWaitsUntilHeIsOff) {
    loadCity();
    system().SitButton();
    step(5);
    AdMobManager::bikeController = true;
    // One frame does both: it takes the hero out of the car and mounts him on the motorbike.
    step(1);
    EXPECT_FALSE(VehicleStandardInput::carDrive);
    EXPECT_FALSE(shown("/Canvas/DriveUi"));
    EXPECT_FALSE(shown("/Canvas/GameControls"));
    EXPECT_FALSE(shown("/MainCamera"));
    EXPECT_EQ(mainCamera(), "/MotorbikeCamera");
    stepSeconds(1.5); // no hand-back from the car takes the camera
    EXPECT_EQ(mainCamera(), "/MotorbikeCamera");
    EXPECT_EQ(liveMainCameras(), 1);
    system().GetOffBike();
    step(2);

    system().SitBiCycleButton();
    step(2);
    AdMobManager::bikeController = true;
    step(10);
    EXPECT_TRUE(AdMobManager::bikeController) << "taken while on the bicycle";
    EXPECT_EQ(mainCamera(), "/BicycleCamera");
    ASSERT_TRUE(at("/Canvas/BikeControls/GetOffButton")->getComponent<Button>()->click());
    // Checked before stepping, because the next frame takes the waiting unlock and hides the hero
    // again as he mounts the motorbike.
    expectBeside(*at("/Bicycle"));
    step(1);
    EXPECT_FALSE(AdMobManager::bikeController);
    EXPECT_EQ(mainCamera(), "/MotorbikeCamera");
    EXPECT_EQ(liveMainCameras(), 1);
}

// Two payouts before the mount runs are two rides: the second waits while the first goes on.
TEST_F(VehicleEntry, TwoMotorbikePayoutsGiveTwoRidesTheSecondOnceTheFirstHasEnded) {
    loadCity();
    // Assigning true adds a payout rather than setting a plain flag: of these two, the first frame
    // takes one and waiting() then reports 1.
    AdMobManager::bikeController = true;
    AdMobManager::bikeController = true;
    step(1);
    EXPECT_EQ(mainCamera(), "/MotorbikeCamera");
    step(10);
    EXPECT_EQ(AdMobManager::bikeController.waiting(), 1) << "not used up by the ride under way";
    system().GetOffBike();
    EXPECT_TRUE(shown("/ThirdPersonControllerOwn"));
    step(1);
    EXPECT_FALSE(shown("/ThirdPersonControllerOwn")) << "the second paid ride";
    EXPECT_EQ(mainCamera(), "/MotorbikeCamera");
    EXPECT_FALSE(AdMobManager::bikeController);
    system().GetOffBike();
    step(10);
    EXPECT_TRUE(shown("/ThirdPersonControllerOwn")) << "no third ride without a third payout";
}

TEST_F(VehicleEntry, TheBicycleIsRiddenUnderItsCameraAndLeftStandingWithItsZoneBack) {
    loadCity();
    GameObject* bicycle = at("/Bicycle");
    system().SitBiCycleButton();
    EXPECT_FALSE(shown("/Bicycle/SitZone"));
    EXPECT_EQ(mainCamera(), "/BicycleCamera");
    EXPECT_TRUE(shown("/Canvas/BikeControls"));
    const Vec3 start = bicycle->transform().position();
    Input::setKey(KeyCode::UpArrow, true);
    stepSeconds(4);
    Input::setKey(KeyCode::UpArrow, false);
    EXPECT_GT(glm::length(bicycle->transform().position() - start), 4.0f);
    // The chase camera: behind the bicycle at its distance (no layers block its view), looking
    // down at its fixed pitch.
    const auto* cam = at("/BicycleCamera")->getComponent<BikeCamera>();
    const Vec3 pivot = bicycle->transform().position() + Vec3(0, cam->height, 0);
    const Transform& lens = at("/BicycleCamera")->transform();
    EXPECT_NEAR(lens.eulerAngles().x, cam->Angle, 0.5f);
    EXPECT_GT(glm::length(lens.position() - pivot), 1.0f);
    stepSeconds(3);
    system().GetOffBike();
    EXPECT_TRUE(bicycle->getComponent<Rigidbody>()->isKinematic);
    EXPECT_TRUE(shown("/Bicycle/SitZone"));
    EXPECT_FALSE(shown("/Canvas/PlayerControls/SitBicycleButton"));
    expectBeside(*bicycle);
}

TEST_F(VehicleEntry, TheBikeCameraFollowsTheHeadingPlusItsAngleAtFullDistanceWithNoLayers) {
    loadCity();
    auto* cam = at("/BicycleCamera")->getComponent<BikeCamera>();
    // An empty mask leaves nothing that could block the view and pull the camera in, so the full
    // distance can be checked to a millimetre.
    cam->lineOfSightMask = 0;
    system().SitBiCycleButton();
    stepSeconds(3);
    const Transform& bike = at("/Bicycle")->transform();
    const Transform& lens = at("/BicycleCamera")->transform();
    const Vec3 pivot = bike.position() + Vec3(0, cam->height, 0);
    EXPECT_NEAR(glm::length(lens.position() - pivot), cam->distance, 1e-3f);
    // Adding 720 keeps the dividend positive, since fmod takes the sign of its dividend. A
    // difference of -0.2 degrees becomes 719.8, then 359.8, and the smaller of 359.8 and 0.2 is
    // what gets compared.
    const float heading = std::fmod(lens.eulerAngles().y - bike.eulerAngles().y - cam->Angle + 720.0f, 360.0f);
    EXPECT_LT(std::min(heading, 360 - heading), 0.5f);
}

TEST_F(VehicleEntry, TheUprightButtonSetsTheDrivenCarUprightAndTheDistanceFromHomeShowsInStoryMode) {
    Prefs::setInt("Mode", 1);
    loadCity();
    system().SitButton();
    step(2);
    GameObject* car = at("/PlayerCar");
    // Pitched by 5, heading 90 and rolled by 80 degrees. No frame runs until the checks on the
    // click are done, so gravity adds nothing to the measured move.
    car->getComponent<Rigidbody>()->teleport(Vec3(-250, 1.5f, -200), math::fromEuler(Vec3(5, 90, 80)));
    const Vec3 before = car->transform().position();
    const Vec3 e = car->transform().eulerAngles();
    ASSERT_TRUE(at("/Canvas/DriveUi/RotaionButton")->getComponent<Button>()->click());
    const Vec3 after = car->transform().position();
    // The button shifts the car by (-1, 2, 1) in world axes, here from (-250, 1.5, -200) to (-251,
    // 3.5, -199), and takes out the roll while pitch and heading stay.
    EXPECT_NEAR(after.x - before.x, -1, 1e-3f);
    EXPECT_NEAR(after.y - before.y, 2, 1e-3f);
    EXPECT_NEAR(after.z - before.z, 1, 1e-3f);
    const Vec3 upright = car->transform().eulerAngles();
    EXPECT_NEAR(upright.x, e.x, 0.01f);
    EXPECT_NEAR(upright.y, e.y, 0.01f);
    // Folds the roll into -180 to 180, so that 359.995 reads as -0.005 and not as a large angle.
    EXPECT_NEAR(std::fmod(upright.z + 180.0f, 360.0f) - 180.0f, 0, 0.01f);
    step(1);
    // Taken after the frame that refreshes the label, as a straight-line distance with height
    // included.
    const float home = glm::length(at("/HomeArea")->transform().position() - car->transform().position());
    const std::string label = at("/Canvas/DriveUi/HomeDistance")->getComponent<RichText>()->text;
    // stof reads the number at the start of the label and ignores text after it; a label that does
    // not start with a number throws and fails the test.
    EXPECT_NEAR(std::stof(label), home, 0.1f) << label;
}

} // namespace
