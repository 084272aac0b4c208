/*
 * Converts between key codes and their names through one table indexed by the enum's value:
 * keyName indexes it directly, keyFromName searches it.
 */
#include "engine/KeyCode.h"

#include <array>

namespace citydrive {
namespace {
// The order must match KeyCode entry for entry, as position is the only link: "Tab" at index 2 is
// KeyCode::Tab. A name too few still compiles and leaves the last entry empty.
constexpr std::array<std::string_view, static_cast<int>(KeyCode::Count)> kNames = {
    "None", "Backspace", "Tab", "Return", "Escape", "Space", "Delete",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W",
    "X", "Y", "Z",
    "UpArrow", "DownArrow", "RightArrow", "LeftArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Mouse0", "Mouse1", "Mouse2",
    "JoystickButton0", "JoystickButton1", "JoystickButton2", "JoystickButton3", "JoystickButton4",
    "JoystickButton5", "JoystickButton6", "JoystickButton7", "JoystickButton8", "JoystickButton9",
};
} // namespace

std::string_view keyName(KeyCode key) {
    const int i = static_cast<int>(key);
    // Values out of range, Count included, read as "None".
    return i >= 0 && i < static_cast<int>(kNames.size()) ? kNames[i] : "None";
}

std::optional<KeyCode> keyFromName(std::string_view name) {
    // Starts at 1, so "None" gives nullopt like an unknown name; matching is case-sensitive.
    for (std::size_t i = 1; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<KeyCode>(i);
    return std::nullopt;
}

} // namespace citydrive
