#pragma once
// Readouts of the observed car for the screen: speed, gear, engine revolutions, and the angle
// of a speedometer needle. `target` may be changed at any time (VehicleManager does).
#include "engine/Component.h"
#include "packages/car/VehicleController.h"

namespace citydrive {

class VehicleTelemetry : public Component {
public:
    CITYDRIVE_COMPONENT(VehicleTelemetry);
    Ref<VehicleController> target;
    // Needle angle, degrees: `minSpeedAngle` at 0 km/h to `maxSpeedAngle` at `gaugeMaxSpeed`.
    float minSpeedAngle = -120;
    float maxSpeedAngle = 120;
    float gaugeMaxSpeed = 260;

    // All 0 without a target.
    float speed() const;    // m/s, signed (negative backwards)
    float speedKmh() const; // km/h, signed
    int gear() const;       // negative in reverse, 0 neutral
    float engineRpm() const;
    float engineRpm01() const;
    float throttle() const;
    float speedAngle() const;

    static void describe(TypeBuilder<VehicleTelemetry>& t);

protected:
    void onEnable() override;
};

} // namespace citydrive
