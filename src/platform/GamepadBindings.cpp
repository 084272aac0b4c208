/*
 * Holds the gamepad bindings in two tables of settings and answers lookups by using the enum value
 * as the array index. Rows must therefore stay in the order of the Button and Axis enums in the
 * header; a swapped pair would give one button the other's keys. The lookups and declareSettings
 * work on the same table entries.
 */
#include "platform/GamepadBindings.h"

#include "engine/settings/Settings.h"

namespace citydrive {
namespace {

// By default a pad works wherever keys do: A jumps and confirms, B goes back, Start is Return.
Setting<KeyList> buttons[GamepadBindings::kButtons] = {
    {"input.gamepad.A", {KeyCode::Space, KeyCode::JoystickButton0}, "Keys a gamepad's A button presses"},
    {"input.gamepad.B", {KeyCode::Escape, KeyCode::JoystickButton1}, "Keys a gamepad's B button presses"},
    {"input.gamepad.X", {KeyCode::JoystickButton2}, "Keys a gamepad's X button presses"},
    {"input.gamepad.Y", {KeyCode::JoystickButton3}, "Keys a gamepad's Y button presses"},
    {"input.gamepad.LeftShoulder", {KeyCode::JoystickButton4}, "Keys a gamepad's left shoulder button presses"},
    {"input.gamepad.RightShoulder", {KeyCode::JoystickButton5}, "Keys a gamepad's right shoulder button presses"},
    {"input.gamepad.Back", {KeyCode::JoystickButton6}, "Keys a gamepad's Back button presses"},
    {"input.gamepad.Start", {KeyCode::Return, KeyCode::JoystickButton7}, "Keys a gamepad's Start button presses"},
    {"input.gamepad.LeftStick", {KeyCode::JoystickButton8}, "Keys a click of a gamepad's left stick presses"},
    {"input.gamepad.RightStick", {KeyCode::JoystickButton9}, "Keys a click of a gamepad's right stick presses"},
    {"input.gamepad.DPadUp", {KeyCode::UpArrow}, "Keys a gamepad's D-pad up presses"},
    {"input.gamepad.DPadDown", {KeyCode::DownArrow}, "Keys a gamepad's D-pad down presses"},
    {"input.gamepad.DPadLeft", {KeyCode::LeftArrow}, "Keys a gamepad's D-pad left presses"},
    {"input.gamepad.DPadRight", {KeyCode::RightArrow}, "Keys a gamepad's D-pad right presses"},
};

// Which named axis each stick and trigger moves (empty: none).
Setting<std::string> axes[GamepadBindings::kAxes] = {
    {"input.gamepad.LeftStickX", "Horizontal", "Named axis a gamepad's left stick moves sideways (steering)",
     plainNameOrEmpty()},
    {"input.gamepad.LeftStickY", "Vertical",
     "Named axis a gamepad's left stick moves forwards and back; while the stick is "
     "centred, the right trigger minus the left one moves it",
     plainNameOrEmpty()},
    {"input.gamepad.RightTrigger", "Throttle", "Named axis a gamepad's right trigger moves", plainNameOrEmpty()},
    {"input.gamepad.LeftTrigger", "Brake", "Named axis a gamepad's left trigger moves", plainNameOrEmpty()},
};

} // namespace

// `button` must name a real button, since kButtons is the table's size and lies one past its last
// row. Start is 7, for instance, which picks the eighth row: Return and JoystickButton7 by
// default.
const KeyList& GamepadBindings::keys(Button button) { return buttons[button].get(); }
// An empty name is a valid answer and means that the stick or trigger moves no axis, so callers
// have to expect it. LeftTrigger is 3 and gives the fourth row, "Brake" by default.
const std::string& GamepadBindings::axis(Axis axis) { return axes[axis].get(); }

void GamepadBindings::declareSettings() {
    // Both loops go by reference, so the table's own settings are declared and not copies of them,
    // and they run over the whole array, so a new row needs no change here.
    for (Setting<KeyList>& b : buttons) Settings::declare(b);
    for (Setting<std::string>& a : axes) Settings::declare(a);
}

} // namespace citydrive
