#include "packages/car/CarTypes.h"

#include "engine/TypeRegistry.h"
#include "packages/car/VehicleCameraFollow.h"
#include "packages/car/VehicleController.h"
#include "packages/car/VehicleEngineAudio.h"
#include "packages/car/VehicleManager.h"
#include "packages/car/VehiclePause.h"
#include "packages/car/VehicleStandardInput.h"
#include "packages/car/VehicleTelemetry.h"

namespace citydrive {
void registerCarTypes() {
    TypeRegistry::add<VehicleController>("VehicleController");
    TypeRegistry::add<VehicleStandardInput>("VehicleStandardInput");
    TypeRegistry::add<VehicleTelemetry>("VehicleTelemetry");
    TypeRegistry::add<VehicleCameraFollow>("VehicleCameraFollow");
    TypeRegistry::add<VehicleEngineAudio>("VehicleEngineAudio");
    TypeRegistry::add<VehicleManager>("VehicleManager");
    TypeRegistry::add<VehiclePause>("VehiclePause");
}
} // namespace citydrive
