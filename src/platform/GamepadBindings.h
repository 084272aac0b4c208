#pragma once
// What a gamepad's buttons, sticks and triggers do, as settings the player can rebind
// ("input.gamepad.*"): the keys each button presses and the named axis each stick and trigger
// moves. Apart from InputDevices, which reads the pads through SDL, so that the game binary
// declares them (and reads them from settings.json) whether or not the window layer is loaded.
#include <string>

#include "engine/settings/Setting.h"

namespace citydrive {

class GamepadBindings {
public:
    enum Button {
        A, B, X, Y, LeftShoulder, RightShoulder, Back, Start, LeftStick, RightStick,
        DPadUp, DPadDown, DPadLeft, DPadRight, kButtons
    };
    enum Axis { LeftStickX, LeftStickY, RightTrigger, LeftTrigger, kAxes };

    static const KeyList& keys(Button button);
    static const std::string& axis(Axis axis);
    // Declares every binding (the platform's registration calls it).
    static void declareSettings();
};

} // namespace citydrive
