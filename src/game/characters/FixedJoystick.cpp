/*
 * Logs presses and releases of the stick; the direction that movers read comes from its Joystick
 * base.
 */
#include "game/characters/FixedJoystick.h"

#include "engine/Log.h"
#include "engine/TypeBuilder.h"

namespace citydrive {

void FixedJoystick::onPointerDown() { Log::info("Down"); }
void FixedJoystick::onPointerUp() { Log::info("Up"); }

void FixedJoystick::describe(TypeBuilder<FixedJoystick>& t) {
    t.base<Joystick>().field("playerAnimator", &FixedJoystick::playerAnimator);
}

} // namespace citydrive
