// The standard input: named axes to the four controller inputs, the direction logic of the
// single throttle control, the car input gate carDrive and the reset key.
#include "packages/car/VehicleStandardInput.h"

#include "CarFixture.h"
#include "engine/Input.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// Opens the protected steps to the test; the gate is the real one, carDrive.
class GatedInput : public VehicleStandardInput {
public:
    using VehicleStandardInput::mapThrottleAndBrake;
};

class CarInput : public CarTest {
protected:
    void TearDown() override {
        for (const char* a : {"Horizontal", "Vertical", "Fire2", "Fire3", "Jump"}) Input::clearAxisOverride(a);
        CarTest::TearDown();
    }
    static GatedInput* attach(VehicleController& car) { return car.gameObject().addComponent<GatedInput>(); }
};

TEST_F(CarInput, ForwardAndReverseMapToThrottleAndBrakeByTheCarsSpeed) {
    struct Case {
        bool continuous;
        bool control;
        float forward, reverse, speed;
        float throttle, brake;
    } cases[] = {
        {true, false, 1, 0, 0, 1, 0},         // at rest: forward drives forwards
        {true, false, 0, 1, 0, -1, 0},        // at rest: reverse drives backwards
        {true, false, 0.5f, 0, 5, 0.5f, 0},   // rolling forwards
        {true, false, 0, 0.7f, 5, 0, 0.7f},   // rolling forwards: reverse brakes
        {true, false, 0.8f, 0, -2, 0, 0.8f},  // rolling backwards: forward brakes
        {true, false, 0, 0.6f, -2, -0.6f, 0}, // rolling backwards: reverse keeps reversing
        {true, false, 0.1f, 0, 0, 0, 0},      // exactly 0.1 counts as released
        {true, false, 0, 0.1f, 0, 0, 0},
        {true, false, 0.6f, 0.6f, 0.1f, -0.6f, 0}, // 0.1 m/s counts as standing; reverse wins
        {true, false, 0.3f, 0, -0.1f, 0.3f, 0},    // -0.1 m/s counts as standing too
        {false, false, 0.4f, 0.3f, 5, 0.4f, 0.3f}, // two controls: forward and brake as they are
        {false, true, 0.4f, 0.3f, 5, -0.3f, 0},    // control held: the brake pedal reverses
    };
    VehicleController* car = spawn(CarPreset::Compact, {0, 0, 0}, 0, 0);
    GatedInput* in = attach(*car);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "continuous " << c.continuous << " control " << c.control << " forward "
                                        << c.forward << " reverse " << c.reverse << " speed " << c.speed);
        Input::setKey(KeyCode::LeftControl, c.control);
        step(1);
        in->continuousForwardAndReverse = c.continuous;
        VehicleRawInputs raw;
        raw.forward = c.forward;
        raw.reverse = c.reverse;
        float throttle = 99, brake = 99;
        in->mapThrottleAndBrake(raw, c.speed, throttle, brake);
        EXPECT_FLOAT_EQ(throttle, c.throttle);
        EXPECT_FLOAT_EQ(brake, c.brake);
    }
    Input::setKey(KeyCode::LeftControl, false);
}

TEST_F(CarInput, AxesReachTheControllerEveryPhysicsStep) {
    VehicleController* car = spawn(CarPreset::Compact, {0, 0, 0});
    GatedInput* in = attach(*car);
    EXPECT_EQ(in->controller(), car); // took its own object's controller
    Input::setAxisOverride("Horizontal", -0.5f);
    Input::setAxisOverride("Vertical", 1);
    Input::setAxisOverride("Jump", 0.25f);
    step(2);
    EXPECT_FLOAT_EQ(car->steerInput, -0.5f);
    EXPECT_FLOAT_EQ(car->throttleInput, 1);
    EXPECT_FLOAT_EQ(car->brakeInput, 0);
    EXPECT_FLOAT_EQ(car->handbrakeInput, 0.25f);

    in->handbrakeOverridesThrottle = true;
    step(2);
    EXPECT_FLOAT_EQ(car->throttleInput, 0.75f);

    // Separate axes: throttle from "Fire2", brake from "Fire3"; "Vertical" no longer counts.
    in->handbrakeOverridesThrottle = false;
    Input::setAxisOverride("Jump", 0);
    stepSeconds(1);
    ASSERT_GT(car->speed(), 1.0f);
    in->throttleAndBrakeInput = ThrottleAndBrakeInput::SeparateAxes;
    Input::setAxisOverride("Vertical", 0);
    Input::setAxisOverride("Fire2", 0.6f);
    Input::setAxisOverride("Fire3", 0.9f);
    step(2);
    EXPECT_FLOAT_EQ(car->throttleInput, 0.6f); // the car rolls forwards: forward drives, reverse brakes
    EXPECT_FLOAT_EQ(car->brakeInput, 0.9f);

    // Disabling the input lets go of the car.
    in->setEnabled(false);
    EXPECT_FLOAT_EQ(car->steerInput, 0);
    EXPECT_FLOAT_EQ(car->throttleInput, 0);
    EXPECT_FLOAT_EQ(car->brakeInput, 0);
    EXPECT_FLOAT_EQ(car->handbrakeInput, 0);
}

TEST_F(CarInput, OnTheKeyboardSteeringRampsAndSpacePullsTheHandbrake) {
    VehicleController* car = spawn(CarPreset::Coupe, {0, 0, -150});
    ASSERT_GT(accelerateTo(*car, 50), 0);
    attach(*car);
    // The rolling car, no pedal: a tap of the right arrow steers a little, holding it fully.
    Input::setKey(KeyCode::RightArrow, true);
    stepSeconds(0.1);
    EXPECT_NEAR(car->steerInput, 0.3f, 0.06f);
    stepSeconds(0.3);
    EXPECT_FLOAT_EQ(car->steerInput, 1);
    Input::setKey(KeyCode::RightArrow, false);
    stepSeconds(0.4);
    EXPECT_FLOAT_EQ(car->steerInput, 0);
    // Space: the handbrake is on at the next physics step, and it slows the car hard.
    const float v0 = car->speed();
    Input::setKey(KeyCode::Space, true);
    step(2);
    EXPECT_FLOAT_EQ(car->handbrakeInput, 1);
    stepSeconds(1);
    EXPECT_LT(car->speed(), 0.7f * v0) << "coasting keeps above 0.85 of the speed in a second";
    Input::setKey(KeyCode::Space, false);
    step(2);
    EXPECT_FLOAT_EQ(car->handbrakeInput, 0);
}

TEST_F(CarInput, ClosedGateGivesZeroInputsAndARollingCarCoasts) {
    VehicleController* car = spawn(CarPreset::Coupe, {0, 0, -150});
    ASSERT_GT(accelerateTo(*car, 50), 0);
    attach(*car);
    VehicleStandardInput::carDrive = false;
    Input::setAxisOverride("Vertical", -1); // the player brakes, but not in this car
    Input::setAxisOverride("Horizontal", 1);
    const float v0 = car->speed();
    stepSeconds(1);
    EXPECT_FLOAT_EQ(car->throttleInput, 0);
    EXPECT_FLOAT_EQ(car->brakeInput, 0);
    EXPECT_FLOAT_EQ(car->steerInput, 0);
    EXPECT_GT(car->speed(), 0.85f * v0); // it does not brake by itself
    VehicleStandardInput::carDrive = true;
    step(2);
    EXPECT_FLOAT_EQ(car->brakeInput, 1);
    EXPECT_FLOAT_EQ(car->steerInput, 1);
}

TEST_F(CarInput, ResetKeyResetsTheCarAtTheNextPhysicsStepEvenWithTheGateClosed) {
    VehicleController* car = spawn(CarPreset::Compact, {0, 0, 0}, 0, 0);
    GatedInput* in = attach(*car);
    VehicleStandardInput::carDrive = false;
    car->transform().setPositionAndRotation({0, 1.5f, 0}, math::angleAxis(170, {0, 0, 1}));
    stepSeconds(3);
    ASSERT_LT(uprightness(*car), 0.0f);
    Input::setKey(KeyCode::Return, true);
    step(1);
    Input::setKey(KeyCode::Return, false);
    step(2);
    EXPECT_FALSE(in->m_doReset);
    EXPECT_GT(uprightness(*car), 0.99f);
    stepSeconds(2);
    EXPECT_GT(uprightness(*car), 0.99f);
    EXPECT_EQ(car->groundedWheelCount(), 4);
}

} // namespace
