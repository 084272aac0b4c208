/*
 * Hands the controls from one listed car to another. Stepping and the start of the scene both go
 * through selectVehicle, which finds the new controller, parks the old car and then points the
 * shared parts at the new one. selectedIndex is the only record of the current car, so it has to
 * name the old one until that is parked.
 */
#include "packages/car/VehicleManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TypeBuilder.h"

#include <string>

namespace citydrive {

VehicleController* VehicleManager::vehicle(int index) const {
    if (index < 0 || index >= vehicleCount()) return nullptr;
    const GameObject* g = vehicles[static_cast<std::size_t>(index)].get();
    // An emptied slot and an object without a controller both give nullptr, just like a bad index.
    return g ? g->getComponent<VehicleController>() : nullptr;
}

void VehicleManager::disableVehicle(VehicleController& car) {
    // Its own input first: letting go of the car zeroes its inputs, then the brake goes on.
    if (auto* own = car.getComponent<VehicleStandardInput>()) own->setEnabled(false);
    // With its target gone the shared input skips its step, so it cannot write over the brake set
    // below.
    if (sharedInput && sharedInput->target == &car) sharedInput->target.reset();
    car.setInputs(0, 0, 1, 0);
}

void VehicleManager::disableVehicle(int index) {
    VehicleController* car = vehicle(index);
    if (!car) {
        Log::warning("VehicleManager: no vehicle at index " + std::to_string(index));
        return;
    }
    disableVehicle(*car);
}

void VehicleManager::selectVehicle(int index) {
    VehicleController* car = vehicle(index);
    if (!car) {
        Log::warning("VehicleManager: no vehicle at index " + std::to_string(index));
        return;
    }
    // Must run before selectedIndex changes. Selecting the current car again does not park it
    // first.
    if (VehicleController* previous = vehicle(selectedIndex); previous && previous != car) disableVehicle(*previous);
    selectedIndex = index;
    car->setEnabled(true);
    // Releases the full brake that disableVehicle left on the car.
    car->setInputs(0, 0, 0, 0);
    if (auto* own = car->getComponent<VehicleStandardInput>()) {
        own->target = car;
        own->setEnabled(true);
    }
    if (sharedInput) sharedInput->target = car;
    if (sharedTelemetry) sharedTelemetry->target = car;
    if (sharedCamera) sharedCamera->setTarget(&car->transform());
}

void VehicleManager::selectNextVehicle() {
    if (vehicleCount() == 0) return;
    selectVehicle((selectedIndex + 1) % vehicleCount());
}

void VehicleManager::selectPreviousVehicle() {
    if (vehicleCount() == 0) return;
    // Adding the count keeps the left side of % from going negative: with 3 cars, index 0 steps to
    // (0 - 1 + 3) % 3 = 2.
    selectVehicle((selectedIndex - 1 + vehicleCount()) % vehicleCount());
}

void VehicleManager::start() {
    for (int i = 0; i < vehicleCount(); ++i)
        if (VehicleController* car = vehicle(i)) disableVehicle(*car);
    // Comes after the loop, which would otherwise park the selected car as well.
    if (vehicleCount() > 0) selectVehicle(selectedIndex);
}

void VehicleManager::describe(TypeBuilder<VehicleManager>& t) {
    // disableVehicle is overloaded, so its op needs the cast to pick the version taking an index.
    t.field("vehicles", &VehicleManager::vehicles)
        .field("sharedInput", &VehicleManager::sharedInput)
        .field("sharedTelemetry", &VehicleManager::sharedTelemetry)
        .field("sharedCamera", &VehicleManager::sharedCamera)
        .field("selectedIndex", &VehicleManager::selectedIndex)
        .op("SelectVehicle", static_cast<void (VehicleManager::*)(int)>(&VehicleManager::selectVehicle))
        .op("DisableVehicle", static_cast<void (VehicleManager::*)(int)>(&VehicleManager::disableVehicle))
        .op("SelectNextVehicle", &VehicleManager::selectNextVehicle)
        .op("SelectPreviousVehicle", &VehicleManager::selectPreviousVehicle);
}

} // namespace citydrive
