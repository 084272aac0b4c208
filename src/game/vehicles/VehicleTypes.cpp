/*
 * Adds the vehicle components to the type registry one by one; a new component needs its header
 * included above and its own add line in registerVehicleTypes().
 */
#include "game/vehicles/VehicleTypes.h"

#include "engine/TypeBuilder.h"
#include "game/vehicles/BikeCamera.h"
#include "game/vehicles/CarRotation.h"
#include "game/vehicles/CarSittingSystem.h"
#include "game/vehicles/CityVehicleManager.h"
#include "game/vehicles/Input_Manager.h"

namespace citydrive {

void registerVehicleTypes() {
    TypeRegistry::add<Input_Manager>();
    TypeRegistry::add<BikeCamera>();
    TypeRegistry::add<CarRotation>();
    TypeRegistry::add<CityVehicleManager>();
    TypeRegistry::add<CarSittingSystem>();
}

} // namespace citydrive
