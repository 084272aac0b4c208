#pragma once
// The touch-input package as the game sees it: named axes and buttons, and key codes, whether
// they come from the keyboard, a gamepad or the on-screen controls (which feed the same
// engine input state), plus the cursor lock.
#include <string_view>

#include "engine/Input.h"
#include "engine/KeyCode.h"

namespace citydrive {

class TouchInput {
public:
    static bool getKeyDown(KeyCode key) { return Input::getKeyDown(key); }
    static bool getKey(KeyCode key) { return Input::getKey(key); }
    static bool getKeyUp(KeyCode key) { return Input::getKeyUp(key); }
    static float getAxis(std::string_view name) { return Input::getAxis(name); }
    static float getAxisRaw(std::string_view name) { return Input::getAxisRaw(name); }
    static bool getButton(std::string_view name) { return Input::getButton(name); }
    static bool getButtonDown(std::string_view name) { return Input::getButtonDown(name); }
    static bool getButtonUp(std::string_view name) { return Input::getButtonUp(name); }

    // The back key of phones (Escape on the desktop).
    static bool backKeyDown() { return getKeyDown(KeyCode::Escape); }

    static void setCursorLocked(bool locked);
    static bool cursorLocked();
};

} // namespace citydrive
