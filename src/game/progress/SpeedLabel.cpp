/*
 * Samples the driven vehicle's motion in the physics step and prints the latest speed each frame;
 * motion_ carries the value between the two.
 */
#include "game/progress/SpeedLabel.h"

#include <cmath>

#include "engine/Time.h"
#include "engine/TypeBuilder.h"

namespace citydrive {

void SpeedLabel::fixedUpdate() {
    // With no driven vehicle the motion is reset, so samples of the last one are not carried on.
    if (Transform* car = drivenVehicle(vehicle.get(), lastFound_)) motion_.sample(*car, Time::fixedDeltaTime());
    else motion_.reset();
}

void SpeedLabel::update() {
    if (!label) return;
    // The sign is dropped, so reversing reads as positive; 11.7 m/s gives 42.12, shown as 42.
    label->text = std::to_string(static_cast<int>(std::lround(std::fabs(motion_.speed()) * 3.6f))) + suffix;
}

void SpeedLabel::describe(TypeBuilder<SpeedLabel>& t) {
    t.field("label", &SpeedLabel::label).field("vehicle", &SpeedLabel::vehicle).field("suffix", &SpeedLabel::suffix);
}

} // namespace citydrive
