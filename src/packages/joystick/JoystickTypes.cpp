/*
 * Hands the joystick component to the type registry in one call.
 */
#include "packages/joystick/JoystickTypes.h"

#include "engine/TypeBuilder.h"
#include "packages/joystick/Joystick.h"

namespace citydrive {
void registerJoystickTypes() { TypeRegistry::add<Joystick>(); }
} // namespace citydrive
