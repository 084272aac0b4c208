#pragma once
// The City's car switcher: the car package's vehicle manager, changed at scene start only.
// It disables every car of `vehicles` (controls detached, throttle 0, brake 1), selects the
// saved car ("CarSelected"; car 0 for a value outside the list) through the package's select
// and turns that car's object on and every other car's off, so that whatever the scene shows
// (the first car), only the chosen one stands in the City.
#include "packages/car/VehicleManager.h"

namespace citydrive {

class CityVehicleManager : public VehicleManager {
public:
    CITYDRIVE_COMPONENT(CityVehicleManager);

    static void describe(TypeBuilder<CityVehicleManager>& t);

protected:
    void start() override;
};

} // namespace citydrive
