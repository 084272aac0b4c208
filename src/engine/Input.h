#pragma once
// The input state of this frame, fed by the driver (platform events or a headless script):
// keys and buttons by key code with down/up edges, the mouse, touches, and the named axes
// and buttons built on them ("Horizontal", "Vertical", "Jump", "Fire1"...). A named axis or
// button may be overridden (gamepad sticks and triggers, on-screen controls, scripts, the
// autopilot) until released; an override is read as it is, with no ramp.
//
// Keys move their named axes along a ramp, stepped once a frame in real time (Input.cpp,
// kKeyAxes; the keys named here are the default bindings, each a setting the player may change):
// "Horizontal" (Left/A, Right/D) and "Vertical" (Down/S, Up/W) rise at 3 units a
// second while a key is held (full after 1/3 s), fall back at 3 a second when it is let go,
// and snap to 0 first when the other way is pressed; the button axes "Jump" (Space, gamepad
// A: the car's handbrake) and "Fire1" to "Fire3" (their buttons' keys) go to 1 and back to 0
// within one frame.
#include <string>
#include <string_view>
#include <vector>

#include "engine/KeyCode.h"
#include "engine/Math.h"

namespace citydrive {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0}; // pixels from the bottom-left
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static bool getKey(KeyCode key);
    static bool getKeyDown(KeyCode key);
    static bool getKeyUp(KeyCode key);

    // The ramped (-1..1) and raw (-1, 0, 1) values of a named axis; an override gives its
    // own value to both.
    static float getAxis(std::string_view name);
    static float getAxisRaw(std::string_view name);
    static bool getButton(std::string_view name);
    static bool getButtonDown(std::string_view name);
    static bool getButtonUp(std::string_view name);

    static Vec2 mousePosition();
    static const std::vector<Touch>& touches();

    // Driver side. A key of a device (keyboard, mouse, gamepad button, a script's press): the
    // game reads it through the bindings (settings "input.key.*", "input.button.*",
    // "input.axis.*"), so a player can rebind it.
    static void setKey(KeyCode key, bool down);
    // A key code held by an on-screen control: the game reads it as that key whatever the
    // bindings say (and the named axes and buttons bound to it follow it too).
    static void holdKey(KeyCode key, bool held);
    static void setMousePosition(const Vec2& pixels);
    static void setTouches(std::vector<Touch> touches);
    // Holds a named axis at a value until clearAxisOverride.
    static void setAxisOverride(const std::string& name, float value);
    static void clearAxisOverride(const std::string& name);
    // A named button goes down this frame (and up the next) or is held.
    static void pressButton(const std::string& name);
    static void setButton(const std::string& name, bool down);

    static void beginFrame();
    static void endFrame();
    static void reset();

    // Declares the bindings as settings (the engine's registration calls it).
    static void declareSettings();
};

} // namespace citydrive
