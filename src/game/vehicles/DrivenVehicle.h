#pragma once
// The vehicle the player drives, and its speed: its simulated body's speed along its heading,
// or for a vehicle moved by its transform alone, the speed measured from its motion.
#include "engine/Math.h"
#include "engine/Object.h"

namespace citydrive {

class Transform;

// `preferred` when it is shown, else the first shown object tagged "car" that carries a
// VehicleController, else the first shown object tagged "car"; nullptr when there is none.
Transform* drivenVehicle(Transform* preferred = nullptr);
// The same for callers that ask every physics step: while `last` (the car found before, one
// with a VehicleController) is still shown and tagged "car", it is the answer without a walk
// through the scene's objects. `last` is updated.
Transform* drivenVehicle(Transform* preferred, Ref<Transform>& last);

// Signed speed along the vehicle's forward axis, sampled once per physics step.
class MotionSpeed {
public:
    // Takes a sample `dt` seconds after the previous one; returns the speed in m/s. From the
    // motion it is 0 for the first sample of a vehicle and for a move faster than any vehicle
    // goes (a teleport).
    float sample(const Transform& vehicle, float dt);
    float speed() const { return speed_; }
    void reset() { last_ = nullptr; speed_ = 0; }

private:
    const Transform* last_ = nullptr;
    Vec3 lastPosition_{0, 0, 0};
    float speed_ = 0;
};

} // namespace citydrive
