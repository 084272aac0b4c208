// On-screen controls driven by touches and the mouse: a finger on a pedal holds its axis
// (pedals on one axis add up), a held brake holds its key and named button, sliding off,
// lifting the finger or hiding the control lets go; and the real touch events of a window
// reach them through the input devices.
#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "packages/input/OnScreenControl.h"
#include "platform/InputDevices.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// At 1280x720: Left covers x 20..160, Right 180..320, both y 20..160; Brake x 1120..1260.
const char* const kScene = R"({"scene": "Controls", "objects": [
 {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]},
   {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
  "children": [
   {"name": "Left", "components": [
     {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [90, 90], "sizeDelta": [140, 140]},
     {"type": "Image"}, {"type": "OnScreenControl", "axis": "Horizontal", "axisValue": -1}]},
   {"name": "Right", "components": [
     {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [250, 90], "sizeDelta": [140, 140]},
     {"type": "Image"}, {"type": "OnScreenControl", "axis": "Horizontal", "axisValue": 1}]},
   {"name": "Brake", "components": [
     {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-90, 90], "sizeDelta": [140, 140]},
     {"type": "Image"}, {"type": "OnScreenControl", "key": "Space", "button": "Jump"}]}
  ]}]})";

// The centres of the controls in screen pixels from the bottom-left. Brake is anchored to the
// right edge, so its x is 1280 - 90 = 1190. kNowhere lies outside all three.
const Vec2 kLeft{90, 90}, kRight{250, 90}, kBrake{1190, 90}, kNowhere{640, 400};

Touch finger(int id, Vec2 at, TouchPhase phase = TouchPhase::Stationary) {
    Touch t;
    t.fingerId = id;
    t.position = at;
    t.phase = phase;
    return t;
}

class OnScreenControlTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Same size as the canvas's referenceResolution, so the scene's units are screen pixels
        // and the points above hit their controls.
        Canvas::setScreenSize({1280, 720});
        loadSceneText(kScene);
        step();
    }
    // Takes the complete set of fingers for one frame: a finger left out of the list no longer
    // holds anything, so one that stays down must be passed again each time.
    static void frameWith(std::vector<Touch> touches) {
        Input::setTouches(std::move(touches));
        step();
    }
};

TEST_F(OnScreenControlTest, FingersOnThePedalsHoldTheAxisAndAddUp) {
    struct Case {
        const char* name;
        std::vector<Touch> touches;
        float horizontal;
        // The axis cannot tell both pedals from none, since -1 + 1 = 0 as well, so the held state
        // of each pedal is checked too.
        bool left, right; // which pedals are held
    } cases[] = {
        {"no finger", {}, 0, false, false},
        {"left", {finger(0, kLeft)}, -1, true, false},
        {"right", {finger(0, kRight)}, 1, false, true},
        {"both", {finger(0, kLeft), finger(1, kRight)}, 0, true, true},
        {"beside the pedals", {finger(0, kNowhere)}, 0, false, false},
        {"a finger lifting off the left pedal", {finger(0, kLeft, TouchPhase::Ended)}, 0, false, false},
        {"left again, just touched", {finger(0, kLeft, TouchPhase::Began)}, -1, true, false},
        {"slid off to the middle", {finger(0, kNowhere, TouchPhase::Moved)}, 0, false, false},
    };
    const auto* left = at("/Canvas/Left")->getComponent<OnScreenControl>();
    const auto* right = at("/Canvas/Right")->getComponent<OnScreenControl>();
    // The cases run in order in one world, so each also checks that the control held by the case
    // before lets go: after "both", a finger beside the pedals must free the two of them.
    for (const Case& c : cases) {
        frameWith(c.touches);
        EXPECT_EQ(Input::getAxisRaw("Horizontal"), c.horizontal) << c.name;
        EXPECT_EQ(left->held(), c.left) << c.name;
        EXPECT_EQ(right->held(), c.right) << c.name;
    }
}

TEST_F(OnScreenControlTest, TheMouseHoldsTheBrakesKeyAndButton) {
    // The pointer is put on the brake before the button goes down, so the press starts on the
    // control.
    Input::setMousePosition(kBrake);
    Input::setKey(KeyCode::Mouse0, true);
    step();
    EXPECT_TRUE(Input::getKey(KeyCode::Space));
    EXPECT_TRUE(Input::getButton("Jump"));
    // A second step with no new input tells a held key from one that is down for a single frame.
    step();
    EXPECT_TRUE(Input::getKey(KeyCode::Space)) << "held, not pressed once";
    Input::setKey(KeyCode::Mouse0, false);
    step();
    EXPECT_FALSE(Input::getKey(KeyCode::Space));
    EXPECT_FALSE(Input::getButton("Jump"));
}

TEST_F(OnScreenControlTest, HidingAHeldControlLetsGo) {
    frameWith({finger(0, kLeft), finger(1, kBrake)});
    ASSERT_EQ(Input::getAxisRaw("Horizontal"), -1);
    ASSERT_TRUE(Input::getKey(KeyCode::Space));
    at("/Canvas/Left")->setActive(false);
    at("/Canvas/Brake")->setActive(false);
    // The same fingers are sent again at the same places, so only the hiding can explain the
    // release, not a lifted finger.
    frameWith({finger(0, kLeft), finger(1, kBrake)});
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), 0);
    EXPECT_FALSE(Input::getKey(KeyCode::Space));
}

// The scene in SetUp uses "Space", which is accepted; "Spacebar" is not a key name. The message
// carries the object's path, so the faulty control can be found in a scene.
TEST_F(OnScreenControlTest, AnUnknownKeyNameIsReportedWithTheObject) {
    loadSceneText(R"({"scene": "Bad", "objects": [{"name": "Pedal", "components": [
        {"type": "RectTransform"}, {"type": "OnScreenControl", "key": "Spacebar"}]}]})");
    step();
    EXPECT_TRUE(Log::contains("OnScreenControl at /Pedal: no key named \"Spacebar\""));
}

TEST_F(OnScreenControlTest, AWindowsTouchEventsReachTheControls) {
    InputDevices devices;
    // Drawing size and window size are equal, so no high-DPI scaling enters the positions.
    devices.setSizes(1280, 720, 1280, 720);
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    // SDL gives touches as fractions of the window: 250 / 1280 = 0.1953 and 1 - 90 / 720 = 0.875,
    // which the devices turn back into the pixel (250, 90).
    e.tfinger.x = kRight.x / 1280;
    e.tfinger.y = 1 - kRight.y / 720; // top-down in the window
    devices.handle(e);
    // The touch is in Input's list once beginFrame has run, so it must come before the step in
    // which the control looks for fingers.
    devices.beginFrame();
    step();
    devices.endFrame();
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), 1);
    // The event is reused, so the finger lifts with the same id, 7, and at the same place as it
    // went down.
    e.type = SDL_FINGERUP;
    devices.handle(e);
    devices.beginFrame();
    step();
    devices.endFrame();
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), 0);
}

} // namespace
