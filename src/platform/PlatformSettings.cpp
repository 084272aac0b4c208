#include "platform/PlatformSettings.h"

#include "platform/InputDevices.h"

namespace citydrive {
// Each platform module that owns settings declares them here.
void declarePlatformSettings() { InputDevices::declareSettings(); }
} // namespace citydrive
