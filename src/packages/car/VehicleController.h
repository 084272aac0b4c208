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
// Against the direction of travel (above 1 m/s) the throttle brakes instead of driving. With no
// throttle and no brake a car that has come to rest is held by a light parking brake, so that
// it stands still without creeping. Brakes never lock the wheels (they stay just below what
// each tyre can carry); the handbrake does.
//
// Settings: `preset` (a CarPreset: name or index, see CarSettings) is applied when the car
// wakes unless `customSettings` is set, in which case `settings` is used as given.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "packages/car/CarSettings.h"

#include <vector>

namespace citydrive {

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
    CITYDRIVE_COMPONENT(VehicleController);
    float steerInput = 0;
    float throttleInput = 0;
    float brakeInput = 0;
    float handbrakeInput = 0;

    CarPreset preset = CarPreset::Compact;
    bool customSettings = false;
    CarSettings settings;
    std::vector<VehicleWheel> wheels;

    void setInputs(float steer, float throttle, float brake, float handbrake);

    // Signed speed along the car's forward axis, m/s (negative rolling backwards).
    float speed() const;
    float speedKmh() const { return speed() * 3.6f; }
    // Current gear: 1.. forwards, 0 neutral (standing without throttle), -1 reverse. A shift
    // keeps showing the gear being changed into while the drive is cut (shifting()).
    int currentGear() const { return gear_; }
    bool shifting() const { return shiftTimer_ > 0; }
    float engineRpm() const { return rpm_; }
    // Engine revolutions from idle (0) to the limiter (1).
    float engineRpm01() const;
    int groundedWheelCount() const;
    // Current steering angle of the steered wheels, degrees (positive right).
    float steerAngle() const { return steerAngle_; }
    Rigidbody* body() const;

    // Upright (keeps its heading), lifted clear of the ground, speed zero, neutral gear.
    void resetVehicle();
    // Applies one of the five presets now (wheels and body included).
    void applyPreset(int index);
    // Re-applies `settings` to the body and wheels (after changing them in code).
    void applySettings();

    static void describe(TypeBuilder<VehicleController>& t);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;
    void update() override;

private:
    void collectWheels();
    void pairAxles();
    void updateGearbox(float dt, float forwardSpeed, float throttle);
    float engineTorqueAt(float rpm) const;
    float currentRatio() const;
    float drivenWheelRpm(float forwardSpeed) const;
    void driveWheels(float throttle, float brake, float forwardSpeed);
    void applyAerodynamics(Rigidbody& rb, float forwardSpeed);
    void applyAntiRoll(Rigidbody& rb);
    void releaseWheels();
    void poseVisuals();

    struct Axle {
        int left = -1;
        int right = -1;
    };

    Ref<Rigidbody> body_;
    std::vector<Axle> axles_;
    bool autoWheels_ = false; // wheels found below the object (flags follow the settings)
    int gear_ = 0;
    float rpm_ = 0;
    float shiftTimer_ = 0;
    float steerAngle_ = 0; // current smoothed steering, degrees
};

} // namespace citydrive
