#pragma once
// Rumble of the device the player holds (a gamepad's motors). The engine-side vibration
// requests are forwarded here by the driver.
namespace citydrive {

class VibrationOutput {
public:
    virtual ~VibrationOutput() = default;
    // Runs the motors at `low` / `high` strength (0..1) for `milliseconds`; a new request
    // replaces the running one. No-op when there is nothing to rumble.
    virtual void vibrate(float low, float high, int milliseconds) = 0;
    virtual void stop() = 0;
    virtual bool available() const = 0;
};

} // namespace citydrive
