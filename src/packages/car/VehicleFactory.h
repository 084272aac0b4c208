#pragma once
// Builds a drivable car in code: a body object tagged "car" with Rigidbody, chassis BoxCollider,
// VehicleController (and, when asked, VehicleStandardInput and the engine sound), a "Cabin"
// child with the roof's BoxCollider, a "Body" child drawing the "car_body" mesh, and four
// wheel children "WheelFL", "WheelFR", "WheelRL", "WheelRR" with WheelColliders, each with a
// "Visual" child drawing the "wheel" mesh (posed by the controller: the wheels turn and steer).
// The car's origin is on the ground between its wheels at rest; forward is +Z.
// assets/templates/Car.json holds the same car for scene files ("template": "Car").
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "packages/car/CarSettings.h"

#include <string>

namespace citydrive {

struct CarBuildOptions {
    CarPreset preset = CarPreset::Compact;
    std::string name = "Car";
    float width = 1.8f; // body, metres
    float length = 4.2f;
    float height = 1.4f; // roof above the ground
    float wheelBase = 2.6f;
    float track = 1.56f;
    bool visualParts = true; // body and wheel meshes
    bool playerInput = true; // a VehicleStandardInput on the car
    bool engineSound = true; // AudioSource + VehicleEngineAudio
    Color color{0.78f, 0.1f, 0.08f, 1};
    Transform* parent = nullptr;
};

class VehicleFactory {
public:
    static GameObject* createCar(const CarBuildOptions& options, const Vec3& position,
                                 const Quat& rotation = Quat(1, 0, 0, 0));
    // A copy of the "Car" template with its preset applied (nullptr when the template is missing).
    static GameObject* instantiateCar(CarPreset preset, const Vec3& position, const Quat& rotation = Quat(1, 0, 0, 0));
};

} // namespace citydrive
