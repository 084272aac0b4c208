#pragma once
// Feeds the engine's Input from SDL events: keyboard and mouse buttons as key codes, the
// mouse position, touches, gamepads (hot-plugged; standard mappings; SDL_GAMECONTROLLERCONFIG
// and SDL_GAMECONTROLLERCONFIG_FILE honoured) and interface clicks by mouse and touch. Also
// rumbles the gamepad in use.
//
// Gamepad, by default (each is a setting, "input.gamepad.*", in GamepadBindings):
// left stick -> axes "Horizontal" / "Vertical" (held as overrides while off centre), triggers
// -> axes "Throttle" / "Brake" and, while the stick is centred, "Vertical" (right trigger
// forward, left back), D-pad -> arrow keys, A -> Space and JoystickButton0, B -> Escape and
// JoystickButton1, X -> JoystickButton2, Y -> JoystickButton3, LB/RB -> JoystickButton4/5,
// Back -> JoystickButton6, Start -> Return and JoystickButton7, stick clicks ->
// JoystickButton8/9.
#include <SDL.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "platform/UiPointer.h"
#include "platform/VibrationOutput.h"

namespace citydrive {

// Maps an SDL key to the engine's key code (KeyCode::None when the game has no such key).
KeyCode keyFromSdl(SDL_Keycode key);

class InputDevices : public VibrationOutput {
public:
    InputDevices();
    ~InputDevices() override;

    // Pixel size of the drawable and of the window (they differ on high-DPI screens).
    void setSizes(int drawableW, int drawableH, int windowW, int windowH);
    // Handles one event; returns true when it was an input event.
    bool handle(const SDL_Event& e);
    // Called before each frame: hands this frame's touches to Input.
    void beginFrame();
    // Called after each frame: ended touches go, the rest become stationary.
    void endFrame();
    // Focus lost: release every key and pointer so nothing stays held.
    void releaseAll();

    void vibrate(float low, float high, int milliseconds) override;
    void stop() override;
    bool available() const override;

private:
    enum Source : unsigned { Keyboard = 1, Mouse = 2, Gamepad = 4 };
    enum PadAxis { StickX, StickY, RightTrigger, LeftTrigger, kPadAxes };
    void setKey(KeyCode key, Source source, bool down);
    // Holds the named axis a stick or trigger is bound to at `value` (0 lets go).
    void setAxis(PadAxis slot, const std::string& name, float value);
    void releasePadAxes();
    void setPadButton(int button, bool down);
    Vec2 windowToPixels(float x, float y) const;
    Vec2 screen() const { return Vec2(static_cast<float>(drawW_), static_cast<float>(drawH_)); }

    std::array<unsigned, static_cast<int>(KeyCode::Count)> held_{};
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    SDL_JoystickID lastPad_ = -1;
    std::string axisHeld_[kPadAxes];                           // the named axis each one holds, or ""
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> padButtons_{}; // buttons down on any pad
    float stickY_ = 0, throttle_ = 0, brake_ = 0;
    struct Finger {
        int id;
        Touch touch;
    };
    std::map<SDL_FingerID, Finger> fingers_;
    int nextFingerId_ = 0;
    UiPointer pointer_;
    int drawW_ = 1280, drawH_ = 720, winW_ = 1280, winH_ = 720;
};

} // namespace citydrive
