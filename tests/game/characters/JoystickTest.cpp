// The fixed on-screen joystick (the package's, with the game's "Down"/"Up" lines): a finger or
// the mouse pressing it, the value from the offset limited to length 1, the named axes it holds
// while pressed, letting go; and the joystick mover's camera conversion, zero vectors included.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/CorvanPlayerMovement.h"
#include "game/characters/FixedJoystick.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// At 1280x720 the joystick's centre is at (200, 200), its radius 100 pixels.
const char* const kScene = R"({"scene": "Stick", "objects": [
 {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]},
   {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
  "children": [{"name": "Stick", "components": [
     {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [200, 200],
      "sizeDelta": [200, 200]},
     {"type": "FixedJoystick", "handle": "Handle#RectTransform", "horizontalAxis": "Horizontal",
      "verticalAxis": "Vertical"}],
    "children": [{"name": "Handle", "components": [{"type": "RectTransform", "sizeDelta": [80, 80]}]}]}]}]})";

// `stick` points into the scene loaded by SetUp and is valid only as long as that scene is.
// TearDown resets the input, so a held finger or mouse button does not reach the next test.
class JoystickTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Set to the canvas's reference resolution, so one canvas unit is one pixel and the touch
        // positions below can be read straight from the JSON.
        Canvas::setScreenSize({1280, 720});
        loadSceneText(kScene);
        step();
        stick = at("/Canvas/Stick")->getComponent<FixedJoystick>();
    }
    void TearDown() override {
        Input::reset();
        WorldTest::TearDown();
    }
    static void touch(Vec2 at, TouchPhase phase) {
        Touch t;
        // The same finger id in each call makes Began, Moved and Ended one continuous gesture.
        t.fingerId = 3;
        t.position = at;
        t.phase = phase;
        Input::setTouches({t});
        step();
    }
    FixedJoystick* stick = nullptr;
};

TEST_F(JoystickTest, AFingerOnItGivesTheOffsetLimitedToOneHoldsTheAxesAndLettingGoCentresIt) {
    // 50 pixels right of the centre with a radius of 100: (250 - 200) / 100 = 0.5, and nothing
    // vertically.
    touch({250, 200}, TouchPhase::Began);
    EXPECT_TRUE(stick->pressed());
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
    EXPECT_NEAR(stick->Vertical(), 0, 1e-4f);
    EXPECT_NEAR(Input::getAxis("Horizontal"), 0.5f, 1e-4f);
    EXPECT_EQ(Log::count("Down"), 1u);
    // Dragged far up and off the stick: still its finger, the value at length 1.
    touch({200, 600}, TouchPhase::Moved);
    // The offset of 400 pixels would give 4, which is limited to 1. The finger is outside the
    // stick's area here, so the stick must follow the finger that pressed it and not test the area
    // again.
    EXPECT_NEAR(stick->Vertical(), 1, 1e-4f);
    EXPECT_NEAR(std::hypot(stick->Horizontal(), stick->Vertical()), 1, 1e-4f);
    EXPECT_NEAR(Input::getAxis("Vertical"), 1, 1e-4f);
    EXPECT_GT(at("/Canvas/Stick/Handle")->getComponent<RectTransform>()->anchoredPosition.y, 50);
    touch({200, 600}, TouchPhase::Ended);
    EXPECT_FALSE(stick->pressed());
    EXPECT_EQ(stick->Direction(), Vec2(0, 0));
    // Letting go must release the named axis too, otherwise the character would keep walking on
    // the last value.
    EXPECT_EQ(Input::getAxis("Vertical"), 0);
    EXPECT_EQ(at("/Canvas/Stick/Handle")->getComponent<RectTransform>()->anchoredPosition, Vec2(0, 0));
    EXPECT_EQ(Log::count("Up"), 1u);
}

TEST_F(JoystickTest, TheMouseWorksItTooAndATouchElsewhereDoesNothing) {
    // The stick covers 100 to 300 on both axes, so a touch at (900, 500) begins well outside it.
    touch({900, 500}, TouchPhase::Began);
    EXPECT_FALSE(stick->pressed());
    // The finger is taken away first, so what follows is the work of the mouse alone.
    Input::setTouches({});
    Input::setMousePosition({200, 150});
    Input::setKey(KeyCode::Mouse0, true);
    step();
    EXPECT_TRUE(stick->pressed());
    // 50 pixels below the centre: (150 - 200) / 100 = -0.5.
    EXPECT_NEAR(stick->Vertical(), -0.5f, 1e-4f);
    Input::setKey(KeyCode::Mouse0, false);
    step();
    EXPECT_FALSE(stick->pressed());
    // Hidden while pressed, it lets go of the axes.
    Input::setKey(KeyCode::Mouse0, true);
    step();
    ASSERT_TRUE(stick->pressed());
    at("/Canvas/Stick")->setActive(false);
    // Read right after hiding, with no frame in between: the axis has to be released by the
    // deactivation itself, since a hidden stick gets no later chance.
    EXPECT_EQ(Input::getAxis("Vertical"), 0);
}

class JoystickMover : public WorldTest {};

TEST_F(JoystickMover, ConvertsTheStickToTheCamerasViewAndNeverGivesNaN) {
    // `camera` is a world position with the walker at the origin, and the Vec2 values are the
    // stick and the ground direction it should give. With the camera at x = 10 the view runs
    // towards -x, so stick up becomes (-1, 0). The camera's height plays no part.
    struct Case {
        const char* name;
        Vec3 camera;
        Vec2 stick;
        Vec2 expected;
    } cases[] = {
        {"camera south of the character, stick up", {0, 3, -10}, {0, 1}, {0, 1}},
        {"camera east of it, stick up", {10, 3, 0}, {0, 1}, {-1, 0}},
        {"centred stick", {0, 3, -10}, {0, 0}, {0, 0}},
        {"camera straight above", {0, 10, 0}, {0, 1}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadSceneText(R"({"objects": [{"name": "Walker", "components": [{"type": "CorvanPlayerMovement"}]},
            {"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})");
        // The camera is placed before the frame runs, so the conversion sees its position for this
        // case.
        at("/Eye")->transform().setPosition(c.camera);
        step();
        const Vec2 d = at("/Walker")->getComponent<CorvanPlayerMovement>()->cameraConversion(c.stick);
        ASSERT_TRUE(std::isfinite(d.x) && std::isfinite(d.y));
        EXPECT_NEAR(d.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(d.y, c.expected.y, 1e-4f);
    }
}

} // namespace
