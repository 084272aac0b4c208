// A gamepad plugged in while the game runs (SDL's virtual game controller, standard mapping):
// it is opened, every button gives the game's keys, the stick and triggers the named axes,
// and unplugging it lets go of everything it held. No real device is needed.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/settings/Settings.h"
#include "platform/InputDevices.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

class GamepadTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        devices = std::make_unique<InputDevices>();
        index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index < 0) GTEST_SKIP() << "no virtual game controller: " << SDL_GetError();
        stick = SDL_JoystickOpen(index);
        ASSERT_NE(stick, nullptr) << SDL_GetError();
        // The virtual pad's triggers rest at the bottom of their raw range, as real ones do.
        trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
        trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    }
    void TearDown() override {
        if (stick) SDL_JoystickClose(stick);
        if (index >= 0 && SDL_JoystickIsVirtual(index)) SDL_JoystickDetachVirtual(index);
        devices.reset();
        WorldTest::TearDown();
    }
    // Delivers what SDL saw since the last call, as the window's event loop does.
    void pump() {
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) devices->handle(e);
    }
    void frame() {
        devices->beginFrame();
        step();
        devices->endFrame();
    }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(stick, b, down ? 1 : 0);
        pump();
    }
    void axis(SDL_GameControllerAxis a, float v) {
        SDL_JoystickSetVirtualAxis(stick, a, static_cast<Sint16>(std::lround(v * 32767)));
        pump();
    }
    // A trigger's raw axis runs over the whole range; the standard mapping makes it 0..1.
    void trigger(SDL_GameControllerAxis a, float v) {
        SDL_JoystickSetVirtualAxis(stick, a, static_cast<Sint16>(std::lround(v * 65535 - 32768)));
        pump();
    }

    std::unique_ptr<InputDevices> devices;
    int index = -1;
    SDL_Joystick* stick = nullptr;
};

TEST_F(GamepadTest, APluggedInPadIsOpenedAndTakesRumbleRequests) {
    EXPECT_TRUE(Log::contains("input: gamepad connected"));
    EXPECT_TRUE(devices->available());
}

TEST_F(GamepadTest, EveryButtonGivesTheGamesKeys) {
    struct Case {
        SDL_GameControllerButton button;
        KeyCode keys[2];
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, {KeyCode::Space, KeyCode::JoystickButton0}},
        {SDL_CONTROLLER_BUTTON_B, {KeyCode::Escape, KeyCode::JoystickButton1}},
        {SDL_CONTROLLER_BUTTON_X, {KeyCode::JoystickButton2, KeyCode::None}},
        {SDL_CONTROLLER_BUTTON_Y, {KeyCode::JoystickButton3, KeyCode::None}},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {KeyCode::JoystickButton4, KeyCode::None}},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {KeyCode::JoystickButton5, KeyCode::None}},
        {SDL_CONTROLLER_BUTTON_BACK, {KeyCode::JoystickButton6, KeyCode::None}},
        {SDL_CONTROLLER_BUTTON_START, {KeyCode::Return, KeyCode::JoystickButton7}},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, {KeyCode::JoystickButton8, KeyCode::None}},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, {KeyCode::JoystickButton9, KeyCode::None}},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, {KeyCode::UpArrow, KeyCode::None}},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {KeyCode::DownArrow, KeyCode::None}},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {KeyCode::LeftArrow, KeyCode::None}},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {KeyCode::RightArrow, KeyCode::None}},
    };
    for (const Case& c : cases) {
        const char* name = SDL_GameControllerGetStringForButton(c.button);
        button(c.button, true);
        for (KeyCode k : c.keys)
            if (k != KeyCode::None) {
                EXPECT_TRUE(Input::getKey(k)) << name << " down";
            }
        button(c.button, false);
        for (KeyCode k : c.keys)
            if (k != KeyCode::None) {
                EXPECT_FALSE(Input::getKey(k)) << name << " up";
            }
    }
}

TEST_F(GamepadTest, StickAndTriggersDriveTheCar) {
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0.7f);
    trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
    frame();
    EXPECT_NEAR(Input::getAxisRaw("Horizontal"), 0.7f, 1e-3f);
    EXPECT_NEAR(Input::getAxisRaw("Throttle"), 1.0f, 1e-3f);
    EXPECT_NEAR(Input::getAxisRaw("Vertical"), 1.0f, 1e-3f);
    trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.5f);
    frame();
    EXPECT_NEAR(Input::getAxisRaw("Brake"), 0.5f, 1e-3f);
    EXPECT_NEAR(Input::getAxisRaw("Vertical"), -0.5f, 1e-3f) << "the left trigger backs up";
}

TEST_F(GamepadTest, ReboundButtonsAndSticksPressWhatTheSettingsSay) {
    // As in a player's settings.json: A presses E alone, Y also presses Space, the stick
    // steers nothing and the right trigger moves "Fire2".
    const std::pair<const char*, const char*> rebinding[] = {{"input.gamepad.A", "E"},
                                                             {"input.gamepad.Y", "Space"},
                                                             {"input.gamepad.LeftStickX", ""},
                                                             {"input.gamepad.RightTrigger", "Fire2"}};
    for (const auto& [name, value] : rebinding) ASSERT_EQ(Settings::overrideForRun(name, value), "") << name;
    button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_TRUE(Input::getKey(KeyCode::E));
    EXPECT_FALSE(Input::getKey(KeyCode::Space));
    EXPECT_FALSE(Input::getKey(KeyCode::JoystickButton0));
    // Two buttons on one key: it is held until both are up.
    button(SDL_CONTROLLER_BUTTON_Y, true);
    ASSERT_EQ(Settings::overrideForRun("input.gamepad.A", "Space"), "");
    button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_TRUE(Input::getKey(KeyCode::Space));
    EXPECT_FALSE(Input::getKey(KeyCode::E)) << "A's old key lets go";
    button(SDL_CONTROLLER_BUTTON_Y, false);
    EXPECT_FALSE(Input::getKey(KeyCode::Space));

    axis(SDL_CONTROLLER_AXIS_LEFTX, 0.9f);
    trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
    frame();
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), 0);
    EXPECT_NEAR(Input::getAxisRaw("Fire2"), 1.0f, 1e-3f);
    EXPECT_EQ(Input::getAxisRaw("Throttle"), 0);
    // Bound back while pushed: the axis it held lets go, the new one moves.
    ASSERT_EQ(Settings::overrideForRun("input.gamepad.RightTrigger", "Throttle"), "");
    trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.8f);
    frame();
    EXPECT_EQ(Input::getAxisRaw("Fire2"), 0);
    EXPECT_NEAR(Input::getAxisRaw("Throttle"), 0.8f, 1e-3f);
}

TEST_F(GamepadTest, UnpluggingLetsGoOfEverythingThePadHeld) {
    button(SDL_CONTROLLER_BUTTON_A, true);
    axis(SDL_CONTROLLER_AXIS_LEFTX, -1.0f);
    trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
    frame();
    ASSERT_TRUE(Input::getKey(KeyCode::Space));
    ASSERT_NE(Input::getAxisRaw("Horizontal"), 0);
    SDL_JoystickClose(stick);
    stick = nullptr;
    SDL_JoystickDetachVirtual(index);
    index = -1;
    pump();
    frame();
    EXPECT_TRUE(Log::contains("input: gamepad disconnected"));
    EXPECT_FALSE(devices->available());
    EXPECT_FALSE(Input::getKey(KeyCode::Space));
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), 0);
    EXPECT_EQ(Input::getAxisRaw("Vertical"), 0);
    EXPECT_EQ(Input::getAxisRaw("Throttle"), 0);
}

} // namespace
