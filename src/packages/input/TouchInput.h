#pragma once
// The touch-input package as the game sees it: named axes and buttons, and key codes, whether
// they come from the keyboard, a gamepad or the on-screen controls (which feed the same
// engine input state), plus the cursor lock.
//
// While something covers the whole game (a full-screen ad), the game's controls read nothing:
// every key, axis and button is up and at rest, as on a phone where the ad takes the screen
// and its input. What covers the game reads the engine's input itself. Covers nest (each
// cover is taken away by one uncover).
#include <string_view>

#include "engine/Input.h"
#include "engine/KeyCode.h"

namespace citydrive {

class TouchInput {
public:
    static bool getKeyDown(KeyCode key) { return !covered() && Input::getKeyDown(key); }
    static bool getKey(KeyCode key) { return !covered() && Input::getKey(key); }
    static bool getKeyUp(KeyCode key) { return !covered() && Input::getKeyUp(key); }
    static float getAxis(std::string_view name) { return covered() ? 0.0f : Input::getAxis(name); }
    static float getAxisRaw(std::string_view name) { return covered() ? 0.0f : Input::getAxisRaw(name); }
    static bool getButton(std::string_view name) { return !covered() && Input::getButton(name); }
    static bool getButtonDown(std::string_view name) { return !covered() && Input::getButtonDown(name); }
    static bool getButtonUp(std::string_view name) { return !covered() && Input::getButtonUp(name); }

    // The back key of phones (Escape on the desktop).
    static bool backKeyDown() { return getKeyDown(KeyCode::Escape); }

    static void setCursorLocked(bool locked);
    static bool cursorLocked();

    static void cover();
    static void uncover(); // an uncover without a cover does nothing
    static bool covered();
};

} // namespace citydrive
