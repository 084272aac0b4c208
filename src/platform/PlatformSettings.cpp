#include "platform/PlatformSettings.h"

#include "platform/GamepadBindings.h"

namespace citydrive {
// Each platform module that owns settings declares them here.
void declarePlatformSettings() { GamepadBindings::declareSettings(); }
} // namespace citydrive
