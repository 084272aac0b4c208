// Device events as the game sees them: keys from the keyboard and a gamepad held by either,
// the gamepad's stick and triggers on the named axes, the mouse on a high-DPI window, and
// touches that click interface buttons. Events are made by hand; no device is needed.
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "platform/InputDevices.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

SDL_Event key(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    return e;
}

SDL_Event padButton(SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(b);
    return e;
}

SDL_Event padAxis(SDL_GameControllerAxis a, float value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(a);
    e.caxis.value = static_cast<Sint16>(value * 32767);
    return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class InputDevicesTest : public WorldTest {
protected:
    InputDevices devices;
    void frame() {
        devices.beginFrame();
        step();
        devices.endFrame();
    }
};

TEST_F(InputDevicesTest, KeysMapToTheGamesKeyCodes) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode want;
    } cases[] = {{SDLK_a, KeyCode::A},           {SDLK_z, KeyCode::Z},          {SDLK_7, KeyCode::Alpha7},
                 {SDLK_F11, KeyCode::F11},       {SDLK_UP, KeyCode::UpArrow},   {SDLK_ESCAPE, KeyCode::Escape},
                 {SDLK_AC_BACK, KeyCode::Escape}, {SDLK_KP_ENTER, KeyCode::Return}, {SDLK_LSHIFT, KeyCode::LeftShift},
                 {SDLK_CAPSLOCK, KeyCode::None}};
    for (const Case& c : cases) EXPECT_EQ(keyFromSdl(c.sdl), c.want) << SDL_GetKeyName(c.sdl);
}

TEST_F(InputDevicesTest, AKeyHeldByKeyboardAndGamepadStaysDownUntilBothLetGo) {
    devices.handle(key(SDLK_SPACE, true));
    devices.handle(padButton(SDL_CONTROLLER_BUTTON_A, true)); // A is Space and JoystickButton0
    devices.handle(key(SDLK_SPACE, false));
    EXPECT_TRUE(Input::getKey(KeyCode::Space)) << "the pad still holds it";
    EXPECT_TRUE(Input::getKey(KeyCode::JoystickButton0));
    devices.handle(padButton(SDL_CONTROLLER_BUTTON_A, false));
    EXPECT_FALSE(Input::getKey(KeyCode::Space));
    EXPECT_FALSE(Input::getKey(KeyCode::JoystickButton0));
}

TEST_F(InputDevicesTest, StickAndTriggersDriveTheNamedAxes) {
    devices.handle(padAxis(SDL_CONTROLLER_AXIS_LEFTX, -0.6f));
    devices.handle(padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.8f));
    frame();
    EXPECT_NEAR(Input::getAxis("Horizontal"), -0.6f, 1e-3f);
    EXPECT_NEAR(Input::getAxis("Throttle"), 0.8f, 1e-3f);
    EXPECT_NEAR(Input::getAxis("Vertical"), 0.8f, 1e-3f) << "the right trigger drives forward";
    devices.handle(padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.0f));
    frame();
    EXPECT_NEAR(Input::getAxis("Vertical"), -0.2f, 1e-3f) << "both triggers: their difference";
    // Stick up (negative in SDL) wins over the triggers while it is pushed.
    devices.handle(padAxis(SDL_CONTROLLER_AXIS_LEFTY, -0.9f));
    frame();
    EXPECT_NEAR(Input::getAxis("Vertical"), 0.9f, 1e-3f);
    // Inside the dead zone the stick lets the triggers through again.
    devices.handle(padAxis(SDL_CONTROLLER_AXIS_LEFTY, -0.1f));
    frame();
    EXPECT_NEAR(Input::getAxis("Vertical"), -0.2f, 1e-3f);
    // Focus lost: nothing stays held.
    devices.releaseAll();
    frame();
    EXPECT_EQ(Input::getAxisRaw("Vertical"), 0);
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), 0);
}

TEST_F(InputDevicesTest, MouseAndTouchesArePixelsFromTheBottomLeftAndClickButtons) {
    loadSceneText(R"({"scene": "Touch", "objects": [
     {"name": "Canvas", "components": [{"type": "Canvas"},
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
      "children": [{"name": "Go", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [200, 100]},
        {"type": "Image"}, {"type": "Button"}]}]}]})");
    frame();
    int clicks = 0;
    at("/Canvas/Go")->getComponent<Button>()->onClick.addListener([&] { ++clicks; });
    // A 1280x720 window drawn at 2560x1440 pixels: the button covers the bottom-left
    // 400x200 pixels.
    devices.setSizes(2560, 1440, 1280, 720);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 100;
    move.motion.y = 700;
    devices.handle(move);
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 200);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 40);

    // A finger down and up on the button (y runs top-down as a fraction of the window).
    devices.handle(finger(SDL_FINGERDOWN, 7, 0.05f, 0.95f));
    devices.beginFrame();
    ASSERT_EQ(Input::touches().size(), 1u);
    EXPECT_NEAR(Input::touches()[0].position.x, 128, 1e-3f);
    EXPECT_NEAR(Input::touches()[0].position.y, 72, 1e-3f);
    EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Began);
    step();
    devices.endFrame();
    EXPECT_EQ(clicks, 0);
    devices.handle(finger(SDL_FINGERUP, 7, 0.06f, 0.94f));
    EXPECT_EQ(clicks, 1);
    frame();
    EXPECT_TRUE(Input::touches().empty() || Input::touches()[0].phase == TouchPhase::Ended);
    // A finger that slides off before lifting does not click.
    devices.handle(finger(SDL_FINGERDOWN, 8, 0.05f, 0.95f));
    devices.handle(finger(SDL_FINGERMOTION, 8, 0.5f, 0.5f));
    devices.handle(finger(SDL_FINGERUP, 8, 0.5f, 0.5f));
    EXPECT_EQ(clicks, 1);
}

} // namespace
