#include "driver/AutopilotDriver.h"

#include <algorithm>
#include <cmath>

namespace citydrive {
namespace {

Vec2 flat(const Vec3& v) { return Vec2(v.x, v.z); }
constexpr float kPi = 3.14159265f;

} // namespace

void AutopilotDriver::setRoute(std::vector<Vec3> route, float endSpeed) {
    route_ = std::move(route);
    endSpeed_ = std::max(0.0f, endSpeed);
    along_.assign(route_.size(), 0);
    for (std::size_t i = 1; i < route_.size(); ++i) along_[i] = along_[i - 1] + glm::length(flat(route_[i] - route_[i - 1]));
    segment_ = 0;
    remaining_ = along_.empty() ? 0 : along_.back();
    // A detour in progress carries over to the new route (it is planned again from where the
    // car is), measured from the new route's start.
    detourFrom_ = 0;
}

void AutopilotDriver::detourTo(float side) {
    if (side == 0) return;
    detourSide_ = side > 0 ? 1.0f : -1.0f;
    reverseSteer_ = -detourSide_ * 0.35f;
}

float AutopilotDriver::project(const Vec3& p) {
    if (route_.size() < 2) {
        offRoute_ = route_.empty() ? 0 : glm::length(flat(p - route_[0]));
        return 0;
    }
    // Search a few segments on from the last one, so that a route crossing itself keeps the
    // car on the part it is driving.
    float bestD = 1e30f, bestS = along_[segment_];
    std::size_t bestSeg = segment_;
    const std::size_t last = std::min(route_.size() - 1, segment_ + 4);
    for (std::size_t i = segment_; i < last; ++i) {
        const Vec2 a = flat(route_[i]), b = flat(route_[i + 1]);
        const Vec2 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0 ? std::clamp(glm::dot(flat(p) - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const float d = glm::length(a + ab * t - flat(p));
        if (d < bestD - 1e-4f) {
            bestD = d;
            bestSeg = i;
            bestS = along_[i] + std::sqrt(len2) * t;
        }
    }
    segment_ = bestSeg;
    offRoute_ = bestD;
    return bestS;
}

Vec3 AutopilotDriver::pointAt(float s) const {
    if (route_.empty()) return Vec3(0);
    if (s <= 0) return route_.front();
    for (std::size_t i = 1; i < route_.size(); ++i)
        if (s <= along_[i]) {
            const float seg = along_[i] - along_[i - 1];
            const float t = seg > 0 ? (s - along_[i - 1]) / seg : 0;
            return route_[i - 1] + (route_[i] - route_[i - 1]) * t;
        }
    return route_.back();
}

// The highest speed at distance s that still allows every slower point ahead to be reached
// by braking at `brakingDecel`.
float AutopilotDriver::speedLimitAhead(float s) const {
    // Cruise a little under the top speed so that the car never goes over it.
    const float vmax = std::max(0.0f, settings_.maxSpeedKmh - 1.5f) / 3.6f;
    const float vSharp = settings_.sharpBendKmh / 3.6f;
    const float a2 = 2 * settings_.brakingDecel;
    float limit = vmax;
    for (std::size_t i = 1; i + 1 < route_.size(); ++i) {
        const float d = along_[i] - s;
        // A car cutting the corner is found on the next leg early: keep to the bend's speed
        // until it is a look-ahead past it.
        if (d < -lookAhead_) continue;
        if (d > 120) break;
        const Vec2 in = flat(route_[i] - route_[i - 1]), out = flat(route_[i + 1] - route_[i]);
        if (glm::length(in) < 1e-3f || glm::length(out) < 1e-3f) continue;
        const float c = std::clamp(glm::dot(glm::normalize(in), glm::normalize(out)), -1.0f, 1.0f);
        const float turn = std::acos(c) / (kPi / 2); // 1 for a right angle, 2 for turning round
        if (turn < 0.12f) continue;
        // From the top speed for a gentle bend down to the sharp-bend speed at 90 degrees,
        // and slower still towards a turn round.
        const float vBend = turn <= 1 ? vmax + (vSharp - vmax) * std::min(1.0f, turn * 1.15f)
                                      : vSharp * std::max(0.45f, 1.5f - 0.5f * turn);
        limit = std::min(limit, std::sqrt(vBend * vBend + a2 * std::max(0.0f, d)));
    }
    const float dEnd = std::max(0.0f, remaining_);
    limit = std::min(limit, std::sqrt(endSpeed_ * endSpeed_ + a2 * std::max(0.0f, dEnd - settings_.arriveRadius * 0.5f)));
    return std::min(limit, vmax);
}

DriveCommand AutopilotDriver::update(const Vec3& position, const Vec3& forward, const Vec3& right, float speed, float dt) {
    DriveCommand cmd = steer(position, forward, right, speed, dt);
    // Braking at a standstill would back the car up: hold it with the handbrake instead.
    if (cmd.brake > 0 && std::fabs(speed) < 0.5f) {
        cmd.brake = 0;
        cmd.handbrake = 1;
    }
    return cmd;
}

DriveCommand AutopilotDriver::steer(const Vec3& position, const Vec3& forward, const Vec3& right, float speed, float dt) {
    DriveCommand cmd;
    gotStuck_ = false;
    if (route_.empty()) {
        cmd.brake = 1;
        cmd.arrived = true;
        targetSpeed_ = 0;
        return cmd;
    }
    const float s = project(position);
    remaining_ = along_.back() - s;
    if (detourLeft_ > 0) {
        detourLeft_ -= std::max(0.0f, s - detourFrom_);
        detourFrom_ = std::max(detourFrom_, s);
    }
    const float toEnd = glm::length(flat(route_.back() - position));
    if ((remaining_ <= settings_.arriveRadius || toEnd <= settings_.arriveRadius) && endSpeed_ <= 0.01f) {
        cmd.brake = 1;
        cmd.arrived = true;
        targetSpeed_ = 0;
        return cmd;
    }
    cmd.arrived = toEnd <= settings_.arriveRadius;

    // Pure pursuit on the ground plane.
    // Beside the route (going round something) the aim is nearer, so that the car gets out to
    // the line beside it within a few metres.
    const float lookAhead = detourLeft_ > 0 ? settings_.lookAheadMin * 0.6f
                                            : settings_.lookAheadMin + settings_.lookAheadPerSpeed * std::fabs(speed);
    lookAhead_ = lookAhead;
    Vec3 aim = pointAt(s + lookAhead);
    if (s + lookAhead >= along_.back()) {
        // Past the end: keep aiming beyond it along the last segment, so the car arrives straight.
        const Vec3 dir = route_.size() >= 2 ? route_.back() - route_[route_.size() - 2] : forward;
        const float over = s + lookAhead - along_.back();
        aim = route_.back() + (glm::length(flat(dir)) > 1e-3f ? glm::normalize(dir) : forward) * over;
    }
    if (detourLeft_ > 0 && reverseTime_ <= 0) {
        // Beside the route: square to the route's direction at the aim point.
        const Vec3 along = pointAt(s + lookAhead + 1) - pointAt(s + lookAhead - 1);
        const Vec2 d = flat(along);
        if (glm::length(d) > 1e-3f) {
            const Vec2 side = Vec2(d.y, -d.x) / glm::length(d); // right of the route
            aim += Vec3(side.x, 0, side.y) * detour();
        }
    }
    const Vec2 toAim = flat(aim - position);
    const float dist = std::max(0.5f, glm::length(toAim));
    const Vec2 fwd = glm::length(flat(forward)) > 1e-4f ? glm::normalize(flat(forward)) : Vec2(0, 1);
    const Vec2 rgt = glm::length(flat(right)) > 1e-4f ? glm::normalize(flat(right)) : Vec2(1, 0);
    const float side = glm::dot(toAim, rgt) / dist;   // sin of the angle to the aim point
    const float ahead = glm::dot(toAim, fwd) / dist;
    float steerAngle = std::atan(2 * settings_.wheelBase * side / dist);
    if (ahead < 0) steerAngle = side >= 0 ? kPi / 2 : -kPi / 2; // aim behind: full lock towards it
    cmd.steer = std::clamp(steerAngle / (settings_.maxSteerDegrees * kPi / 180), -1.0f, 1.0f);

    targetSpeed_ = speedLimitAhead(s);
    // An aim point well to the side (after a detour) asks for a slow, tight turn; going round
    // something in the way is done slowly too, so that the car keeps to the line beside it.
    if (ahead < 0.5f || detourLeft_ > 0) targetSpeed_ = std::min(targetSpeed_, settings_.sharpBendKmh / 3.6f * 0.6f);

    // Getting unstuck: backing up with the steering reversed.
    if (reverseTime_ > 0) {
        reverseTime_ -= dt;
        cmd.steer = reverseSteer_;
        cmd.reverse = 1;
        return cmd;
    }
    const float err = targetSpeed_ - speed;
    if (err > 0) cmd.throttle = std::clamp(0.1f + err * 0.4f, 0.0f, 1.0f);
    else if (err < -0.6f) cmd.brake = std::clamp(-err * 0.3f, 0.0f, 1.0f);
    if (cmd.throttle > 0.5f && std::fabs(speed) < 0.3f) {
        stuckTime_ += dt;
        if (stuckTime_ > settings_.stuckSeconds) {
            stuckTime_ = 0;
            reverseTime_ = settings_.reverseSeconds;
            gotStuck_ = true;
            // Towards the side it was steering to, else the other side from last time.
            const float side = std::fabs(cmd.steer) > 0.2f ? cmd.steer : (detourSide_ != 0 ? -detourSide_ : -1.0f);
            detourTo(side);
            detourLeft_ = settings_.detourLength;
            detourFrom_ = s;
        }
    } else {
        stuckTime_ = 0;
    }
    return cmd;
}

} // namespace citydrive
