/*
 * Declares the one call that registers the joystick component's type.
 */
#pragma once

namespace citydrive {
void registerJoystickTypes();
}
