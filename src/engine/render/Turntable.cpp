#include "engine/render/Turntable.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/TypeBuilder.h"

namespace citydrive {

float Turntable::angleAt(double seconds) const {
    const double a = std::fmod(startAngle + degreesPerSecond * seconds, 360.0);
    return static_cast<float>(a < 0 ? a + 360.0 : a);
}

void Turntable::start() { update(); }

void Turntable::update() {
    // Keeps the object's own tilt and roll; only the turn follows the clock.
    Vec3 e = transform().localEulerAngles();
    e.y = angleAt(Time::timeSinceLevelLoad());
    transform().setLocalEulerAngles(e);
}

void Turntable::describe(TypeBuilder<Turntable>& t) {
    t.field("degreesPerSecond", &Turntable::degreesPerSecond).field("startAngle", &Turntable::startAngle);
}

} // namespace citydrive
