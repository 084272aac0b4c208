// The on-screen steering wheel: grabbed and turned by a finger or the mouse it steers, let go
// it turns back to the middle, hidden it lets go of the steering at once.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "packages/input/OnScreenSteeringWheel.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// At 1280x720 the wheel is 200 x 200 around (640, 360).
const char* const kScene = R"({"scene": "Wheel", "objects": [
 {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]},
   {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
  "children": [{"name": "Wheel", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]},
      {"type": "OnScreenSteeringWheel", "maxAngle": 135, "returnSpeed": 540, "wheel": "/Canvas/Wheel/Picture"}],
    "children": [{"name": "Picture", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]}]})";

const Vec2 kCentre{640, 360};

// A point on a circle about the wheel's centre, `degrees` clockwise from straight up.
Vec2 around(float degrees, float radius = 80) {
    const float a = degrees * 3.14159265f / 180;
    return kCentre + Vec2(std::sin(a) * radius, std::cos(a) * radius);
}

class SteeringWheelTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Canvas::setScreenSize({1280, 720});
        loadSceneText(kScene);
        step(1);
        wheel = at("/Canvas/Wheel")->getComponent<OnScreenSteeringWheel>();
    }
    // A finger that goes down at `from` degrees and turns to each angle of `path` in turn.
    static void turn(float from, std::initializer_list<float> path) {
        Input::setTouches({Touch{3, around(from), TouchPhase::Began}});
        step(1);
        for (const float d : path) {
            Input::setTouches({Touch{3, around(d), TouchPhase::Moved}});
            step(1);
        }
    }
    // The picture's turn about the screen's normal, -180 to 180 degrees (counter-clockwise).
    static float pictureTurn() {
        const float z = math::toEuler(at("/Canvas/Wheel/Picture")->transform().localRotation()).z;
        return z > 180 ? z - 360 : z;
    }
    OnScreenSteeringWheel* wheel = nullptr;
};

TEST_F(SteeringWheelTest, TurningAFingerRoundTheWheelSteersByTheTurnUpToFullLock) {
    turn(0, {30, 60, 90});
    EXPECT_NEAR(wheel->angle(), 90, 0.5f);
    EXPECT_NEAR(Input::getAxis("Horizontal"), 90.0f / 135, 0.01f);
    EXPECT_NEAR(pictureTurn(), -90, 0.5f) << "the picture turns clockwise";
    // On past full lock the wheel stops there; back the other way it follows at once.
    for (const float d : {120.0f, 150.0f, 180.0f, 210.0f}) {
        Input::setTouches({Touch{3, around(d), TouchPhase::Moved}});
        step(1);
    }
    EXPECT_NEAR(wheel->angle(), 135, 0.01f);
    EXPECT_NEAR(Input::getAxis("Horizontal"), 1.0f, 1e-4);
    Input::setTouches({Touch{3, around(180), TouchPhase::Moved}});
    step(1);
    EXPECT_NEAR(wheel->angle(), 105, 0.5f);
}

TEST_F(SteeringWheelTest, LetGoItTurnsBackToTheMiddleAndLetsGoOfTheSteering) {
    turn(0, {-40, -80});
    EXPECT_NEAR(Input::getAxis("Horizontal"), -80.0f / 135, 0.01f);
    Input::setTouches({});
    step(6); // 0.1 s at 540 degrees a second: 54 degrees back
    EXPECT_NEAR(wheel->angle(), -80 + 54, 0.6f);
    EXPECT_LT(Input::getAxis("Horizontal"), 0.0f);
    step(6);
    EXPECT_EQ(wheel->angle(), 0.0f);
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), 0.0f);
    EXPECT_FALSE(wheel->held());
}

TEST_F(SteeringWheelTest, APressOutsideTheWheelOrHidingItSteersNothing) {
    Input::setTouches({Touch{1, Vec2(100, 100), TouchPhase::Began}});
    step(1);
    Input::setTouches({Touch{1, Vec2(300, 100), TouchPhase::Moved}});
    step(1);
    EXPECT_FALSE(wheel->held());
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), 0.0f);

    turn(0, {45, 90});
    ASSERT_GT(Input::getAxis("Horizontal"), 0.5f);
    at("/Canvas/Wheel")->setActive(false);
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), 0.0f);
    EXPECT_NEAR(pictureTurn(), 0, 1e-3);
}

TEST_F(SteeringWheelTest, TheMouseTurnsItToo) {
    Input::setMousePosition(around(0));
    Input::setKey(KeyCode::Mouse0, true);
    step(1);
    Input::setMousePosition(around(45));
    step(1);
    EXPECT_NEAR(wheel->angle(), 45, 0.5f);
    Input::setKey(KeyCode::Mouse0, false);
    step(1);
    EXPECT_FALSE(wheel->held());
}

} // namespace
