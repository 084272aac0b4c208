#pragma once
// The driving brain of the autopilot, free of the engine: given a route (a polyline along the
// road centre lines) and the car's pose and speed, it answers steering, throttle and brake.
//   steering: pure pursuit — aim at the route point one look-ahead distance beyond the car's
//             place on the route; the look-ahead grows with speed.
//   speed:    at most `maxSpeedKmh`; before each bend the speed that lets the car brake in
//             time to the bend's speed (sharper bends are slower); at the route's end the
//             end speed (0 to stop there).
//   stuck:    pushing the throttle without moving for a while backs up for a moment, then
//             drives on beside the route (a detour of `detourOffset` metres to one side for
//             `detourLength` metres of the route), so that whatever blocked the way is passed
//             rather than driven into again. The side is the one given with `detourTo` (the
//             caller can look where the way is clear), else the side the car was steering
//             to, else the other side from the last detour (left the first time). Backing up, the wheels are turned
//             away from that side, so the nose swings towards it.
#include <vector>

#include "engine/Math.h"

namespace citydrive {

struct AutopilotSettings {
    float maxSpeedKmh = 70;
    float wheelBase = 2.6f;        // metres
    float maxSteerDegrees = 30;    // the car's full lock, for steer input 1
    float lookAheadMin = 5;        // metres
    float lookAheadPerSpeed = 0.7f; // seconds of travel
    float sharpBendKmh = 24;       // speed for a right-angle turn
    float brakingDecel = 4.5f;     // m/s^2 assumed when planning to slow down
    float arriveRadius = 3;        // metres from the route's end that count as there
    float stuckSeconds = 2.5f;
    float reverseSeconds = 2.0f;
    float detourOffset = 5;        // metres beside the route
    float detourLength = 20;       // metres of the route
};

struct DriveCommand {
    float steer = 0;     // -1..1, positive right
    float throttle = 0;  // 0..1
    float brake = 0;     // 0..1
    float reverse = 0;   // 0..1 (backing up when stuck)
    float handbrake = 0; // 0..1 (holding still once stopped)
    bool arrived = false;

    // One axis for throttle (positive) and brake or reverse (negative), as a player's
    // forward/back control gives them.
    float vertical() const { return throttle > 0 ? throttle : -(brake > reverse ? brake : reverse); }
};

class AutopilotDriver {
public:
    explicit AutopilotDriver(AutopilotSettings s = {}) : settings_(s) {}

    // A new route; the car is stopped at its end with `endSpeed` (m/s).
    void setRoute(std::vector<Vec3> route, float endSpeed = 0);
    const std::vector<Vec3>& route() const { return route_; }
    AutopilotSettings& settings() { return settings_; }

    // One control step. `forward` and `right` are the car's axes, `speed` its signed speed
    // along forward (m/s), `dt` the time since the last step.
    DriveCommand update(const Vec3& position, const Vec3& forward, const Vec3& right, float speed, float dt);

    // Distance from the car's place on the route to its end (after update).
    float remaining() const { return remaining_; }
    // How far the car is from the route's line (after update).
    float offRoute() const { return offRoute_; }
    // The speed it is aiming for (after update), m/s.
    float targetSpeed() const { return targetSpeed_; }

    // True for the one update in which the car was found stuck and began to back up.
    bool gotStuck() const { return gotStuck_; }
    // The side of the detour after this back-up: positive right, negative left (call it
    // right after gotStuck()).
    void detourTo(float side);
    // How far beside the route it is aiming now (positive right), metres.
    float detour() const { return detourSide_ * (detourLeft_ > 0 ? settings_.detourOffset : 0.0f); }

private:
    DriveCommand steer(const Vec3& position, const Vec3& forward, const Vec3& right, float speed, float dt);
    float project(const Vec3& p); // distance along the route of the closest point
    Vec3 pointAt(float s) const;
    float speedLimitAhead(float s) const;

    AutopilotSettings settings_;
    std::vector<Vec3> route_;
    std::vector<float> along_; // distance along the route at each point
    float endSpeed_ = 0;
    std::size_t segment_ = 0;  // the segment the car was last found on (search goes forward)
    float remaining_ = 0;
    float offRoute_ = 0;
    float targetSpeed_ = 0;
    float lookAhead_ = 5;
    float stuckTime_ = 0;
    float reverseTime_ = 0;
    float reverseSteer_ = 0;
    bool gotStuck_ = false;
    float detourSide_ = 0;  // -1 left, 1 right
    float detourLeft_ = 0;  // metres of the route still to drive beside it
    float detourFrom_ = 0;  // where on the route the detour was last measured from
};

} // namespace citydrive
