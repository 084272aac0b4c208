#pragma once
// Builds a drivable car in code: body object with Rigidbody, chassis and cabin BoxColliders and
// VehicleController, four wheel children with WheelColliders (and visual wheel children when
// asked). The car's origin is on the ground between its wheels; forward is +Z.
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace citydrive {

struct CarBuildOptions {
    int preset = 0;
    std::string name = "Car";
    float width = 1.8f;       // body, metres
    float length = 4.2f;
    float wheelBase = 2.6f;
    float track = 1.56f;
    bool visualWheels = false; // child objects named "Visual" under each wheel, posed each frame
    Transform* parent = nullptr;
};

class VehicleFactory {
public:
    static GameObject* createCar(const CarBuildOptions& options, const Vec3& position,
                                 const Quat& rotation = Quat(1, 0, 0, 0));
};

} // namespace citydrive
