#include "game/vehicles/VehicleTypes.h"

namespace citydrive {

// The vehicles folder has no component yet (DrivenVehicle.h is a helper, not a component).
void registerVehicleTypes() {}

} // namespace citydrive
