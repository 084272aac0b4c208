/*
 * Adds the car components to the engine's TypeRegistry in a single call, one line per class, so a
 * new car component that should be registered along with these needs its own line here.
 */
#include "packages/car/CarTypes.h"

#include "engine/TypeBuilder.h"
#include "packages/car/VehicleCameraFollow.h"
#include "packages/car/VehicleController.h"
#include "packages/car/VehicleEngineAudio.h"
#include "packages/car/VehicleManager.h"
#include "packages/car/VehiclePause.h"
#include "packages/car/VehicleStandardInput.h"
#include "packages/car/VehicleTelemetry.h"

namespace citydrive {
void registerCarTypes() {
    TypeRegistry::add<VehicleController>();
    TypeRegistry::add<VehicleStandardInput>();
    TypeRegistry::add<VehicleTelemetry>();
    TypeRegistry::add<VehicleCameraFollow>();
    TypeRegistry::add<VehicleEngineAudio>();
    TypeRegistry::add<VehicleManager>();
    TypeRegistry::add<VehiclePause>();
}
} // namespace citydrive
