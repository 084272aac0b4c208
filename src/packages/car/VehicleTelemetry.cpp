/*
 * Reads values from one observed vehicle and turns its speed into a needle angle. Nothing is
 * cached: each getter asks `target` during the call, so a swapped or cleared target shows in the
 * next read.
 */
#include "packages/car/VehicleTelemetry.h"

#include "engine/Math.h"
#include "engine/TypeBuilder.h"

#include <cmath>

namespace citydrive {

void VehicleTelemetry::onEnable() {
    // A target that is already set is kept; the search through the parents only fills an empty
    // one.
    if (!target) target = gameObject().getComponentInParent<VehicleController>();
}

float VehicleTelemetry::speed() const { return target ? target->speed() : 0.0f; }
float VehicleTelemetry::speedKmh() const { return speed() * 3.6f; }
int VehicleTelemetry::gear() const { return target ? target->currentGear() : 0; }
float VehicleTelemetry::engineRpm() const { return target ? target->engineRpm() : 0.0f; }
float VehicleTelemetry::engineRpm01() const { return target ? target->engineRpm01() : 0.0f; }
float VehicleTelemetry::throttle() const { return target ? target->throttleInput : 0.0f; }

float VehicleTelemetry::speedAngle() const {
    if (!target) return 0;
    // Reversing moves the needle too, because the sign is dropped. With the defaults, 130 km/h
    // gives a share of 0.5 and an angle of 0. A `gaugeMaxSpeed` of 0 or less skips the division
    // and rests the needle at `minSpeedAngle`.
    const float share = gaugeMaxSpeed > 0 ? math::clamp01(std::abs(speedKmh()) / gaugeMaxSpeed) : 0.0f;
    return math::lerp(minSpeedAngle, maxSpeedAngle, share);
}

void VehicleTelemetry::describe(TypeBuilder<VehicleTelemetry>& t) {
    t.field("target", &VehicleTelemetry::target)
        .field("minSpeedAngle", &VehicleTelemetry::minSpeedAngle)
        .field("maxSpeedAngle", &VehicleTelemetry::maxSpeedAngle)
        .field("gaugeMaxSpeed", &VehicleTelemetry::gaugeMaxSpeed);
}

} // namespace citydrive
