/*
 * Samples the car's motion in fixed steps and writes it as unsigned, rounded km/h each frame: 13.9
 * m/s shows 50.
 */
#include "game/drive/SpeedLabel.h"

#include <cmath>

#include "engine/Time.h"

namespace citydrive {

void SpeedLabel::fixedUpdate() {
    if (Transform* car = drivenVehicle(vehicle.get())) motion_.sample(*car, Time::fixedDeltaTime());
    else motion_.reset();
}

void SpeedLabel::update() {
    if (!label) return;
    label->text = std::to_string(static_cast<int>(std::lround(std::fabs(motion_.speed()) * 3.6f))) + suffix;
}

} // namespace citydrive
