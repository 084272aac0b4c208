#pragma once
// The car: drives the WheelColliders among its object's children from four inputs, with an
// engine and an automatic gearbox (CarSettings). Needs a Rigidbody on its object.
//
// Inputs (set them every physics step, e.g. from VehicleStandardInput):
//   steerInput     -1..1 (positive steers right)
//   throttleInput  -1..1 (negative drives backwards: brakes first while rolling forwards)
//   brakeInput      0..1
//   handbrakeInput  0..1 (locks the rear wheels)
// A disabled controller applies no drive, brake or steering: the car coasts.
//
// Wheels: the `wheels` list, or when it is empty every WheelCollider below the object, front
// (positive local z) ones steering, the driven axle from the settings, rear ones with the
// handbrake. `visual` transforms of the list follow their wheel's pose every frame.
//
// Settings: `preset` (0..4, see CarSettings) is applied when the car wakes unless
// `customSettings` is set, in which case `settings` is used as given.
#include <vector>

#include "engine/Component.h"
#include "engine/TypeRegistry.h"
#include "engine/physics/WheelCollider.h"
#include "packages/car/CarSettings.h"

namespace citydrive {

class Rigidbody;

struct VehicleWheel {
    Ref<WheelCollider> wheel;
    Ref<Transform> visual;
    bool steer = false;
    bool drive = false;
    bool handbrake = false;

    static void describe(StructBuilder<VehicleWheel>& s) {
        s.field("wheel", &VehicleWheel::wheel)
            .field("visual", &VehicleWheel::visual)
            .field("steer", &VehicleWheel::steer)
            .field("drive", &VehicleWheel::drive)
            .field("handbrake", &VehicleWheel::handbrake);
    }
};

class VehicleController : public Component {
public:
    float steerInput = 0;
    float throttleInput = 0;
    float brakeInput = 0;
    float handbrakeInput = 0;

    int preset = 0;
    bool customSettings = false;
    CarSettings settings;
    std::vector<VehicleWheel> wheels;

    void setInputs(float steer, float throttle, float brake, float handbrake);

    // Signed speed along the car's forward axis, m/s (negative rolling backwards).
    float speed() const;
    float speedKmh() const { return speed() * 3.6f; }
    // Current gear: 1.. forwards, 0 neutral (standing, no throttle, or shifting), -1 reverse.
    int currentGear() const { return gear_; }
    float engineRpm() const { return rpm_; }
    // Engine revolutions from idle (0) to the limiter (1).
    float engineRpm01() const;
    int groundedWheelCount() const;
    Rigidbody* body() const;

    // Upright (keeps its heading), lifted clear of the ground, speed zero, neutral gear.
    void resetVehicle();
    // Applies one of the five presets now (wheels and body included).
    void applyPreset(int index);
    // Re-applies `settings` to the body and wheels (after changing them in code).
    void applySettings();

    static void describe(TypeBuilder<VehicleController>& t) {
        t.field("steerInput", &VehicleController::steerInput)
            .field("throttleInput", &VehicleController::throttleInput)
            .field("brakeInput", &VehicleController::brakeInput)
            .field("handbrakeInput", &VehicleController::handbrakeInput)
            .field("preset", &VehicleController::preset)
            .field("customSettings", &VehicleController::customSettings)
            .field("settings", &VehicleController::settings)
            .field("wheels", &VehicleController::wheels)
            .op("ResetVehicle", &VehicleController::resetVehicle)
            .op("ApplyPreset", &VehicleController::applyPreset);
    }

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;
    void update() override;

private:
    void collectWheels();
    void updateGearbox(float dt, float forwardSpeed, float throttle);
    float engineTorqueAt(float rpm) const;
    float drivenWheelRpm() const;
    void driveWheels(float dt);
    void releaseWheels();

    int gear_ = 0;
    float rpm_ = 0;
    float shiftTimer_ = 0;
    float steerAngle_ = 0;   // current smoothed steering, degrees
    bool settingsApplied_ = false;
};

} // namespace citydrive
