#pragma once
// Passes the player's named axes to a VehicleController every physics step.
//
//   enabled:   takes the controller of its own object when `target` is empty
//   disabled:  zeroes the controller's four inputs
//   frame:     `resetVehicleKey` pressed this frame -> m_doReset (carried to the next step)
//   step:      raw inputs (steer, forward, reverse, handbrake) from the axes, or all 0 when
//              inputAllowed() says no; mapped to throttle and brake (one control for forward
//              and reverse when `continuousForwardAndReverse`: the car's speed decides; with it
//              off, Left/Right Control turns reverse into backwards throttle); handbrake scales
//              the throttle down when `handbrakeOverridesThrottle`; written to the controller;
//              then a pending reset runs (whatever inputAllowed() says).
//
// The car input gate `carDrive`: while it is false (as when the process starts) every car's
// raw inputs are 0, so a car nobody sits in ignores the controls used on foot or on a bike;
// vehicle entry opens it and exit closes it. It outlives scene loads.
//
// Games extend it through the virtual hooks: inputAllowed() (the gate by default),
// readRawInputs(), mapThrottleAndBrake() and writeInputs().
#include "engine/Component.h"
#include "engine/KeyCode.h"
#include "engine/ProcessValue.h"
#include "packages/car/VehicleController.h"

#include <string>

namespace citydrive {

enum class ThrottleAndBrakeInput { SingleAxis = 0, SeparateAxes = 1 };

struct VehicleRawInputs {
    float steer = 0;     // -1..1
    float forward = 0;   // 0..1
    float reverse = 0;   // 0..1
    float handbrake = 0; // 0..1
};

class VehicleStandardInput : public Component {
public:
    CITYDRIVE_COMPONENT(VehicleStandardInput);
    Ref<VehicleController> target;
    bool continuousForwardAndReverse = true;
    ThrottleAndBrakeInput throttleAndBrakeInput = ThrottleAndBrakeInput::SingleAxis;
    bool handbrakeOverridesThrottle = false;
    std::string steerAxis = "Horizontal";
    std::string throttleAndBrakeAxis = "Vertical";
    std::string throttleAxis = "Fire2";
    std::string brakeAxis = "Fire3";
    std::string handbrakeAxis = "Jump";
    KeyCode resetVehicleKey = KeyCode::Return;
    bool m_doReset = false;

    static inline ProcessValue<bool> carDrive{false};

    VehicleController* controller() const { return target.get(); }

    static void describe(TypeBuilder<VehicleStandardInput>& t);

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void fixedUpdate() override;

    // Whether the player's axes reach the car; when false the raw inputs are all 0.
    virtual bool inputAllowed() const { return carDrive; }
    // The raw inputs from the named axes (clamped as documented above).
    virtual VehicleRawInputs readRawInputs() const;
    // Throttle and brake from the raw forward/reverse values and the car's signed speed.
    virtual void mapThrottleAndBrake(const VehicleRawInputs& raw, float speed, float& throttle, float& brake) const;
    // Hands the four values to the controller.
    virtual void writeInputs(VehicleController& car, float steer, float throttle, float brake, float handbrake);
};

} // namespace citydrive
