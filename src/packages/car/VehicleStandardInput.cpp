/*
 * Turns the player's axes into steering, throttle and brake for one car. Frames only watch for the
 * reset key, while the physics step reads the axes, maps forward and reverse by the car's speed
 * and writes the result. The mapping has to happen each step because the same reverse control
 * brakes or drives depending on how the car is rolling at that moment.
 */
#include "packages/car/VehicleStandardInput.h"

#include "engine/TypeBuilder.h"
#include "packages/input/TouchInput.h"

#include <algorithm>

namespace citydrive {
namespace {
// Forward and reverse values up to this count as released.
constexpr float kPressed = 0.1f;
// Speeds (m/s) within this band count as standing for the choice of direction.
constexpr float kMoving = 0.1f;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
} // namespace

void VehicleStandardInput::onEnable() {
    if (!target) target = getComponent<VehicleController>();
}

void VehicleStandardInput::onDisable() {
    // Otherwise the car would keep the last values written to it.
    if (VehicleController* car = controller()) car->setInputs(0, 0, 0, 0);
}

void VehicleStandardInput::update() {
    if (!controller()) return;
    // A key press shows for one frame, which may contain no physics step, so it is latched until
    // fixedUpdate clears it.
    if (TouchInput::getKeyDown(resetVehicleKey)) m_doReset = true;
}

VehicleRawInputs VehicleStandardInput::readRawInputs() const {
    VehicleRawInputs raw;
    raw.steer = std::clamp(TouchInput::getAxis(steerAxis), -1.0f, 1.0f);
    raw.handbrake = clamp01(TouchInput::getAxis(handbrakeAxis));
    if (throttleAndBrakeInput == ThrottleAndBrakeInput::SingleAxis) {
        const float axis = TouchInput::getAxis(throttleAndBrakeAxis);
        raw.forward = clamp01(axis);
        // One signed axis splits into two values of which at least one is 0: -0.6 gives forward 0
        // and reverse 0.6.
        raw.reverse = clamp01(-axis);
    } else {
        raw.forward = clamp01(TouchInput::getAxis(throttleAxis));
        raw.reverse = clamp01(TouchInput::getAxis(brakeAxis));
    }
    return raw;
}

void VehicleStandardInput::mapThrottleAndBrake(const VehicleRawInputs& raw, float speed, float& throttle,
                                               float& brake) const {
    if (!continuousForwardAndReverse) {
        if (TouchInput::getKey(KeyCode::LeftControl) || TouchInput::getKey(KeyCode::RightControl)) {
            // While Control is held the forward value is ignored and nothing brakes.
            throttle = -raw.reverse;
            brake = 0;
        } else {
            throttle = raw.forward;
            brake = raw.reverse;
        }
        return;
    }
    // One control for both directions: rolling forwards, reverse brakes; standing or rolling
    // backwards, reverse drives backwards and forward drives forwards (or brakes the roll back).
    if (speed > kMoving) {
        // Both values pass through, so throttle and brake can act together here. At 5 m/s a
        // reverse of 0.8 is brake 0.8; once the speed is down to 0.1 or less, the branch below
        // turns it into throttle -0.8.
        throttle = raw.forward;
        brake = raw.reverse;
    } else if (raw.reverse > kPressed) {
        // Tested before forward, so reverse wins when both are pressed.
        throttle = -raw.reverse;
        brake = 0;
    } else {
        throttle = 0;
        brake = 0;
        if (raw.forward > kPressed) {
            // A car rolling back at 1 m/s with forward at 0.7 gets brake 0.7; inside the standing
            // band the same 0.7 becomes throttle.
            if (speed < -kMoving) {
                brake = raw.forward;
            } else {
                throttle = raw.forward;
            }
        }
    }
}

void VehicleStandardInput::writeInputs(VehicleController& car, float steer, float throttle, float brake,
                                       float handbrake) {
    car.setInputs(steer, throttle, brake, handbrake);
}

void VehicleStandardInput::fixedUpdate() {
    VehicleController* car = controller();
    if (!car) return;
    // A closed gate still writes zeros each step, so the car does not hold on to earlier inputs.
    const VehicleRawInputs raw = inputAllowed() ? readRawInputs() : VehicleRawInputs{};
    float throttle = 0;
    float brake = 0;
    mapThrottleAndBrake(raw, car->speed(), throttle, brake);
    // A handbrake of 0.25 cuts throttle 0.8 to 0.6, and a full handbrake cuts it to 0. The brake
    // is not scaled.
    if (handbrakeOverridesThrottle) throttle *= 1.0f - raw.handbrake;
    writeInputs(*car, raw.steer, throttle, brake, raw.handbrake);
    // Without a controller the step has already returned, so a pending reset waits for one.
    // Clearing the flag makes each press reset the car once, even when several steps fall in one
    // frame.
    if (m_doReset) {
        car->resetVehicle();
        m_doReset = false;
    }
}

void VehicleStandardInput::describe(TypeBuilder<VehicleStandardInput>& t) {
    t.field("target", &VehicleStandardInput::target)
        .field("continuousForwardAndReverse", &VehicleStandardInput::continuousForwardAndReverse)
        .field("throttleAndBrakeInput", &VehicleStandardInput::throttleAndBrakeInput)
        .field("handbrakeOverridesThrottle", &VehicleStandardInput::handbrakeOverridesThrottle)
        .field("steerAxis", &VehicleStandardInput::steerAxis)
        .field("throttleAndBrakeAxis", &VehicleStandardInput::throttleAndBrakeAxis)
        .field("throttleAxis", &VehicleStandardInput::throttleAxis)
        .field("brakeAxis", &VehicleStandardInput::brakeAxis)
        .field("handbrakeAxis", &VehicleStandardInput::handbrakeAxis)
        .field("resetVehicleKey", &VehicleStandardInput::resetVehicleKey)
        .field("m_doReset", &VehicleStandardInput::m_doReset);
}

} // namespace citydrive
