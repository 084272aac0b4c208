#pragma once
// The vehicle the player drives, and its speed measured from its motion (so that readers need
// nothing from the car but its transform).
#include "engine/Math.h"

namespace citydrive {

class Transform;

// `preferred` when it is shown, else the first shown object tagged "car" that carries a
// VehicleController, else the first shown object tagged "car"; nullptr when there is none.
Transform* drivenVehicle(Transform* preferred = nullptr);

// Signed speed along the vehicle's forward axis from one sample to the next.
class MotionSpeed {
public:
    // Takes a sample `dt` seconds after the previous one; returns the speed in m/s (0 for the
    // first sample of a vehicle).
    float sample(const Transform& vehicle, float dt);
    float speed() const { return speed_; }
    void reset() { last_ = nullptr; speed_ = 0; }

private:
    const Transform* last_ = nullptr;
    Vec3 lastPosition_{0, 0, 0};
    float speed_ = 0;
};

} // namespace citydrive
