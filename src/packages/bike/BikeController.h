#pragma once
// A two-wheeler (motorbike or bicycle) on a Rigidbody with two WheelColliders: wheel 0 is the
// rear, driven wheel and wheel 1 the front, steering wheel. It reads the five riding values of
// its BikeInput every physics step while it is enabled.
//
// Balance: a lean controller holds the bike at the lean its turn needs (the angle whose
// tangent is speed x yaw rate / g, from the rider's steering and the speed, plus the rider's
// side lean), limited to maxLeanAngle, by a spring-damper on the roll rate. Steering is limited
// by speed so that the turn never asks for more lean than that; at speed the front wheel turns
// as far as the present lean carries (the bike leans in first, then turns). The controller is
// off while the bike is in the air and while it is crashed.
//
// Brakes: the front brake never asks for more than the bike can take without lifting its rear
// wheel (no flip over the bars, whatever the lever or the brake torque setting).
//
// Crashed (`crashed`): no drive, steering and brake inputs are ignored, nothing holds the bike
// upright (it is given a slight push to the side it leans to, so that it does fall over).
//
// Units: `currentSpeed` is the signed forward speed in m/s; shown speed = currentSpeed x
// `displayFactor`, which is `kmhFactor` while `kmh` is on and `mphFactor` otherwise.
// `currentGear` counts from 0. A disabled controller applies no drive, brake or steering.
#include <vector>

#include "engine/Component.h"
#include "engine/physics/WheelCollider.h"
#include "packages/bike/BikeInput.h"
#include "packages/bike/BikeSettings.h"

namespace citydrive {

class Rigidbody;

class BikeController : public Component {
public:
    CITYDRIVE_COMPONENT(BikeController);
    Ref<BikeInput> inputs;                       // empty: the BikeInput on the object, above or below it
    std::vector<Ref<WheelCollider>> wheelColliders; // 0 rear, 1 front; empty: found below (rear = lower z)
    std::vector<Ref<Transform>> wheelModels;     // follow their wheel's pose, same order
    Ref<Transform> handlebars;                   // turns with the steering, when set
    bool crashed = false;
    bool kmh = true;
    float kmhFactor = 3.6f;
    float mphFactor = 2.2369363f;
    bool combineBrakes = false;                  // also on while the input's combineBrakeInputs is on
    int preset = 0;
    bool customSettings = false;
    BikeSettings settings;

    // Read-outs, updated every physics step.
    float currentSpeed = 0;
    float displayFactor = 3.6f;
    int currentGear = 0;
    float engineRpm = 0;

    // The shown speed in km/h or mph.
    float displaySpeed() const { return currentSpeed * displayFactor; }
    float speedKmh() const { return currentSpeed * 3.6f; }
    // Roll angle in degrees, positive leaning right; the lean it aims at.
    float leanAngle() const;
    float targetLeanAngle() const { return targetLean_; }
    float steerAngle() const { return steer_; }
    // Engine revolutions from idle (0) to the limit (1); pedal cadence for bicycles.
    float engineRpm01() const;
    float throttle() const { return throttle_; }
    bool isGrounded() const;
    Rigidbody* body() const;
    WheelCollider* wheel(int index) const;

    // Applies a preset now (body mass included).
    void applyPreset(int index);
    // Upright with its heading kept, lifted by `lift`, at rest; clears the crashed flag.
    void resetBike(float lift = 0.5f);

    void SetCrashed(bool value) { crashed = value; }
    void ResetBike() { resetBike(); }

    static void describe(TypeBuilder<BikeController>& t);

protected:
    void awake() override;
    void onDisable() override;
    void fixedUpdate() override;
    void update() override;

private:
    void collectWheels();
    void drive(Rigidbody& rb, float dt);
    void balance(Rigidbody& rb, float dt);
    void releaseWheels();
    float steerLimit(float speed) const;
    // Front brake torque (N m) above which braking would pitch the bike over its front wheel.
    float frontBrakeLimit(const Rigidbody& rb) const;

    float steer_ = 0;        // current bar angle, degrees
    float steerCommand_ = 0; // the rider's smoothed, speed-limited steering, degrees
    float targetLean_ = 0;  // degrees
    float throttle_ = 0;
    Quat handlebarsRest_{1, 0, 0, 0};
};

} // namespace citydrive
