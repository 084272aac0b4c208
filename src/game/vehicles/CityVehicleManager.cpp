#include "game/vehicles/CityVehicleManager.h"

#include "engine/GameObject.h"
#include "engine/TypeBuilder.h"
#include "game/state/SavedKeys.h"

namespace citydrive {

void CityVehicleManager::start() {
    for (int i = 0; i < vehicleCount(); ++i) {
        // A car whose object is off is still in the list: its controller is found inactive.
        GameObject* g = vehicles[static_cast<std::size_t>(i)].get();
        if (auto* car = g ? g->getComponent<VehicleController>() : nullptr) disableVehicle(*car);
    }
    if (vehicleCount() == 0) return;
    const int index = SavedProgress::selectedCar(vehicleCount());
    selectVehicle(index);
    // Only the chosen car stands in the City (the scene shows the first one by default).
    for (int i = 0; i < vehicleCount(); ++i)
        if (GameObject* g = vehicles[static_cast<std::size_t>(i)].get()) g->setActive(i == index);
}

void CityVehicleManager::describe(TypeBuilder<CityVehicleManager>& t) { t.base<VehicleManager>(); }

} // namespace citydrive
