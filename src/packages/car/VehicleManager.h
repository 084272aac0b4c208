#pragma once
// The list of drivable cars of a scene (objects carrying a VehicleController) and which one
// the shared controls drive.
//   disableVehicle: its controls detached (its own VehicleStandardInput disabled, the shared
//                   input let go of it), throttle 0, brake 1.
//   selectVehicle:  disables the car selected before, enables the new car's controller and own
//                   input; the shared input, telemetry and camera follow it.
// The object of a car is not switched on or off here. At start it disables every car and
// selects `selectedIndex`; games change that by overriding start().
#include "engine/Component.h"
#include "packages/car/VehicleCameraFollow.h"
#include "packages/car/VehicleController.h"
#include "packages/car/VehicleStandardInput.h"
#include "packages/car/VehicleTelemetry.h"

#include <vector>

namespace citydrive {

class VehicleManager : public Component {
public:
    CITYDRIVE_COMPONENT(VehicleManager);
    std::vector<Ref<GameObject>> vehicles;
    Ref<VehicleStandardInput> sharedInput;
    Ref<VehicleTelemetry> sharedTelemetry;
    Ref<VehicleCameraFollow> sharedCamera;
    int selectedIndex = 0;

    // The controller of vehicles[index], or nullptr.
    VehicleController* vehicle(int index) const;
    VehicleController* selected() const { return vehicle(selectedIndex); }
    int vehicleCount() const { return static_cast<int>(vehicles.size()); }

    void disableVehicle(VehicleController& car);
    void disableVehicle(int index);
    // Out-of-range indices are logged and change nothing.
    void selectVehicle(int index);
    void selectNextVehicle();
    void selectPreviousVehicle();

    static void describe(TypeBuilder<VehicleManager>& t);

protected:
    void start() override;
};

} // namespace citydrive
