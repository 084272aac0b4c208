/*
 * Turns key states into the bike's riding values once a frame. Throttle and steering share
 * rampStep(), which keeps a ramp time beside each value: the time gives the size, the value's own
 * sign gives the direction. The leans and the front brake switch straight to their values.
 * Steering has to be updated before the side lean, which may copy it in the same frame.
 */
#include "game/vehicles/Input_Manager.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/TypeBuilder.h"
#include "packages/input/TouchInput.h"

namespace citydrive {

void Input_Manager::start() {
    hzInput = 0;
    vInput = 0;
}

void Input_Manager::update() {
    VerticalInput();
    HZInput();
    GetLeanValue();
    GetLeanBackValue();
    FrontBreak();
}

float Input_Manager::ramp(float time) const {
    // With a smoothing time of 0 or less there is no ramp: the first held frame gives the full
    // value.
    if (!(inputSmoothingTime > 0)) return time > 0 ? 1.0f : 0.0f;
    return std::clamp(time / inputSmoothingTime, 0.0f, 1.0f);
}

void Input_Manager::rampStep(float& value, float& time, KeyCode positive, KeyCode negative, float dt) const {
    // Keeps the time within the ramp, so a key held for long starts to fade soon after it is let
    // go. It also lifts back to 0 a time that a reversal took below it.
    time = std::clamp(time, 0.0f, std::max(0.0f, inputSmoothingTime));
    const bool up = TouchInput::getKey(positive);
    const bool down = TouchInput::getKey(negative);
    if (up || down) {
        if (up) {
            if (value < 0) {
                // With a 0.5 s ramp and a dt of 0.02, a value of -0.5 (time 0.25) becomes -0.42
                // (time 0.21).
                time -= 2 * dt;
                value = -ramp(time);
            } else {
                time += dt;
                value = ramp(time);
            }
        }
        if (down) {
            // Tests the value the first key has just written. From rest with both keys held, the
            // same ramp and dt give 0.04 above and 0 again here.
            if (value > kSnap) {
                time -= 2 * dt;
                value = ramp(time);
            } else {
                time += dt;
                value = -ramp(time);
            }
        }
        return;
    }
    // The limit is in seconds here, not in value: on a 0.5 s ramp it drops the last 0.02 of the
    // value.
    if (time <= kSnap) {
        value = 0;
        time = 0;
        return;
    }
    time -= dt;
    if (value < 0) value = -ramp(time);
    if (value > 0) value = ramp(time);
}

void Input_Manager::VerticalInput() { rampStep(vInput, vInputTime, KeyCode::UpArrow, KeyCode::DownArrow, Time::deltaTime()); }

void Input_Manager::HZInput() { rampStep(hzInput, hzInputTime, KeyCode::RightArrow, KeyCode::LeftArrow, Time::deltaTime()); }

void Input_Manager::GetLeanValue() {
    if (combineLeanAndSteering) {
        leanInput = hzInput;
        return;
    }
    const bool left = TouchInput::getKey(KeyCode::Mouse0);
    const bool right = TouchInput::getKey(KeyCode::Mouse1);
    if (!left && !right) {
        leanInput = 0;
        return;
    }
    if (left) leanInput = -1;
    if (right) leanInput = 1;
}

void Input_Manager::GetLeanBackValue() {
    const bool back = TouchInput::getKey(KeyCode::LeftControl);
    const bool forward = TouchInput::getKey(KeyCode::LeftShift);
    if (!back && !forward) {
        wheelieInput = 0;
        return;
    }
    if (back) wheelieInput = -1;
    if (forward) wheelieInput = 1;
}

void Input_Manager::FrontBreak() { frontBreakInput = TouchInput::getKey(KeyCode::Space) ? 1.0f : 0.0f; }

void Input_Manager::describe(TypeBuilder<Input_Manager>& t) {
    using T = Input_Manager;
    // The casts turn pointers to BikeInput's members into pointers to members of this class, the
    // type that the other fields have already.
    t.field("combineLeanAndSteering", &T::combineLeanAndSteering)
        .field("combineBrakeInputs", static_cast<bool T::*>(&BikeInput::combineBrakeInputs))
        .field("inputSmoothingTime", &T::inputSmoothingTime)
        .field("vInputTime", &T::vInputTime)
        .field("hzInputTime", &T::hzInputTime)
        .field("hzInput", static_cast<float T::*>(&BikeInput::hzInput))
        .field("vInput", static_cast<float T::*>(&BikeInput::vInput))
        .field("leanInput", static_cast<float T::*>(&BikeInput::leanInput))
        .field("wheelieInput", static_cast<float T::*>(&BikeInput::wheelieInput))
        .field("frontBreakInput", static_cast<float T::*>(&BikeInput::frontBreakInput))
        .op("VerticalInput", &T::VerticalInput)
        .op("HZInput", &T::HZInput)
        .op("GetLeanValue", &T::GetLeanValue)
        .op("GetLeanBackValue", &T::GetLeanBackValue)
        .op("FrontBreak", &T::FrontBreak);
}

} // namespace citydrive
