// The bike's key mapping: the throttle and steering ramps (up, reversal, decay and snap), the
// side lean from the mouse buttons or the steering, the wheelie keys and the front brake.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "game/vehicles/Input_Manager.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// Each test drives a single Input_Manager through held keys and reads back its values. A frame of
// 1/60 s against the 0.5 s smoothing time moves a ramp by 1/30, or by 1/15 while it is being
// reversed, and the expected ramp figures follow from that.
class BikeInputMapping : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        in = World::createObject("Bike")->addComponent<Input_Manager>();
        step(1);
    }
    void TearDown() override {
        // Key state in Input is static and would outlive this world, so a key still held here
        // would reach the next test.
        Input::reset();
        WorldTest::TearDown();
    }
    // Holds exactly these keys for `frames` frames of 1/60 s.
    static void hold(std::initializer_list<KeyCode> keys, int frames) {
        // No frame runs between release and press, so a key named in two calls in a row stays held
        // and its ramp goes on. A key missing from this list is not released by the next call, so
        // a test using a new one must add it here.
        for (KeyCode k : {KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::Mouse0,
                          KeyCode::Mouse1, KeyCode::LeftControl, KeyCode::LeftShift, KeyCode::Space})
            Input::setKey(k, false);
        for (KeyCode k : keys) Input::setKey(k, true);
        step(frames);
    }
    Input_Manager* in = nullptr;
};

// Wide enough for the rounding of summed 1/60 s steps, yet far below the 1/30 that a single frame
// is worth, so a ramp one frame early or late fails.
constexpr float kEps = 1e-4f;

TEST_F(BikeInputMapping, HoldingUpRampsTheThrottleToHalfInAQuarterSecondAndFullInHalfASecond) {
    hold({KeyCode::UpArrow}, 15);
    EXPECT_NEAR(in->VInput(), 0.5f, kEps);
    hold({KeyCode::UpArrow}, 15);
    EXPECT_NEAR(in->VInput(), 1.0f, kEps);
    hold({KeyCode::UpArrow}, 60);
    EXPECT_FLOAT_EQ(in->VInput(), 1.0f);
    // Kept within the smoothing time at the start of each frame, one frame's step over it after.
    EXPECT_NEAR(in->vInputTime, in->inputSmoothingTime + 1 / 60.0f, kEps);
}

TEST_F(BikeInputMapping, FromFullThrottleDownTakesItToZeroInAQuarterSecondThenBrakesAtTheNormalRate) {
    hold({KeyCode::UpArrow}, 40);
    ASSERT_FLOAT_EQ(in->VInput(), 1.0f);
    // From 1.0 each frame takes off 1/15: after 7 frames 1 - 7/15 = 0.533 is left, after 15
    // nothing. The 15 frames after that move at 1/30 each and reach -0.5.
    hold({KeyCode::DownArrow}, 7);
    EXPECT_NEAR(in->VInput(), 1 - 14 / 30.0f, kEps); // still positive, shrinking twice as fast
    hold({KeyCode::DownArrow}, 8);
    EXPECT_NEAR(in->VInput(), 0.0f, kEps);
    hold({KeyCode::DownArrow}, 15);
    EXPECT_NEAR(in->VInput(), -0.5f, kEps);
    hold({KeyCode::DownArrow}, 30);
    EXPECT_FLOAT_EQ(in->VInput(), -1.0f);
}

TEST_F(BikeInputMapping, LetGoAFullBrakeDecaysOverHalfASecondAndSnapsToExactlyZero) {
    hold({KeyCode::DownArrow}, 40);
    ASSERT_FLOAT_EQ(in->VInput(), -1.0f);
    hold({}, 15);
    EXPECT_NEAR(in->VInput(), -0.5f, kEps);
    // After 29 frames of decay about 0.0167 s is left, still over the 0.01 threshold, so frame 30
    // takes one more step and may leave a rounding remnant. Frame 31 clears it, which is why exact
    // zero can be asked for.
    hold({}, 16);
    EXPECT_EQ(in->VInput(), 0.0f);
    EXPECT_EQ(in->vInputTime, 0.0f);
}

TEST_F(BikeInputMapping, ARampTimeOfAtMostOneHundredthSnapsToZero) {
    struct Case {
        float time, value;
        float after;
    } cases[] = {
        {0.01f, 0.02f, 0.0f},                   // at the threshold: snapped
        {0.005f, -0.01f, 0.0f},                 // below it
        {0.02f, 0.04f, (0.02f - 1 / 60.0f) / 0.5f}, // above it: one more step of decay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        // Set by hand, since whole frames ramp in multiples of 1/60 s and would not land on the
        // threshold. The last row works out as (0.02 - 0.0167) / 0.5 = 0.0067.
        in->vInputTime = c.time;
        in->vInput = c.value;
        hold({}, 1);
        EXPECT_NEAR(in->VInput(), c.after, kEps);
    }
}

TEST_F(BikeInputMapping, SteeringRampsTheSameWayOnTheRightAndLeftArrows) {
    hold({KeyCode::RightArrow}, 15);
    EXPECT_NEAR(in->HzInput(), 0.5f, kEps);
    hold({KeyCode::RightArrow}, 20);
    EXPECT_FLOAT_EQ(in->HzInput(), 1.0f);
    hold({KeyCode::LeftArrow}, 15);
    EXPECT_NEAR(in->HzInput(), 0.0f, kEps);
    hold({KeyCode::LeftArrow}, 15);
    EXPECT_NEAR(in->HzInput(), -0.5f, kEps);
    EXPECT_FLOAT_EQ(in->VInput(), 0.0f); // the throttle was never touched
}

TEST_F(BikeInputMapping, LeanWheelieAndFrontBrakeFollowTheirKeysTheSecondOfAPairWinning) {
    struct Case {
        const char* name;
        std::initializer_list<KeyCode> keys;
        float lean, wheelie, frontBrake;
    } cases[] = {
        {"nothing", {}, 0, 0, 0},
        {"left mouse", {KeyCode::Mouse0}, -1, 0, 0},
        {"right mouse", {KeyCode::Mouse1}, 1, 0, 0},
        {"both mouse buttons", {KeyCode::Mouse0, KeyCode::Mouse1}, 1, 0, 0},
        {"left control", {KeyCode::LeftControl}, 0, -1, 0},
        {"left shift", {KeyCode::LeftShift}, 0, 1, 0},
        {"control and shift", {KeyCode::LeftControl, KeyCode::LeftShift}, 0, 1, 0},
        {"space", {KeyCode::Space}, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hold(c.keys, 1);
        EXPECT_EQ(in->LeanInput(), c.lean);
        EXPECT_EQ(in->WheelieInput(), c.wheelie);
        EXPECT_EQ(in->FrontBreakInput(), c.frontBrake);
    }
}

TEST_F(BikeInputMapping, CombinedLeanFollowsTheSteeringAndIgnoresTheMouse) {
    in->combineLeanAndSteering = true;
    // 12 frames of left give -12/30 = -0.4. The right button held with it would make the lean 1 if
    // it still counted.
    hold({KeyCode::LeftArrow, KeyCode::Mouse1}, 12);
    EXPECT_LT(in->HzInput(), -0.3f);
    EXPECT_EQ(in->LeanInput(), in->HzInput());
}

TEST_F(BikeInputMapping, ADisabledMappingKeepsItsLastValues) {
    hold({KeyCode::UpArrow, KeyCode::RightArrow, KeyCode::Space}, 20);
    const float v = in->VInput(), h = in->HzInput();
    in->setEnabled(false);
    // Left enabled, these 30 frames would spend 10 bringing the throttle from 20/30 to zero and 20
    // more taking it to -20/30, and the released Space would drop the brake to 0.
    hold({KeyCode::DownArrow}, 30);
    EXPECT_EQ(in->VInput(), v);
    EXPECT_EQ(in->HzInput(), h);
    EXPECT_EQ(in->FrontBreakInput(), 1.0f);
}

} // namespace
