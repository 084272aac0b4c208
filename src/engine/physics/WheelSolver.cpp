#include "engine/physics/WheelSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsProxies.h"
#include "engine/physics/WheelCollider.h"

namespace citydrive::physics_detail {
namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kMaxWheelSpeed = 400;     // rad/s
constexpr float kSpinRecoveryTime = 0.05f; // s for wheel spin to settle once grip suffices
// Below this cosine between the suspension axis and the ground's normal the contact is an edge
// or a wall, whose rolling direction says nothing about the road.
constexpr float kMinContactAlignment = 0.5f;
constexpr float kBumpStopRecovery = 0.2f; // share of the overshoot taken back per sub-step

struct Work {
    WheelCollider* w = nullptr;
    WheelGround ground;
    Vec3 up{0, 1, 0};
    Vec3 fwd{0, 0, 1};
    Vec3 side{1, 0, 0};
    Vec3 app{0, 0, 0};   // where the tyre forces act
    float load = 0;      // N
    float massLong = 0;  // effective mass of the body at `app` along fwd / side
    float massLat = 0;
    float drive = 0;     // impulse applied by the motor this sub-step
    float driveWanted = 0;
    float resistCap = 0; // brake + rolling resistance impulse limit
    float capLong = 0;   // grip limits (impulse)
    float capLat = 0;
    float lamLong = 0;   // accumulated resisting impulse
    float lamLat = 0;
    float vLong0 = 0;
    float vLat0 = 0;
};

Vec3 groundVelocity(const WheelGround& g) { return g.body ? g.body->velocityAt(g.point) : g.velocity; }

float effectiveMass(const WheelBody& b, const Vec3& com, const Vec3& point, const Vec3& dir) {
    const Vec3 ra = glm::cross(point - com, dir);
    const float denom = b.inverseMass() + glm::dot(ra, b.inverseInertia(ra));
    return denom > 1e-9f ? 1.0f / denom : 0.0f;
}

void applyBoth(WheelBody& b, const WheelGround& g, const Vec3& impulse, const Vec3& point) {
    b.applyImpulse(impulse, point);
    if (g.body) g.body->applyImpulse(-impulse, g.point);
}

float inertiaOf(const WheelCollider& w) { return std::max(0.05f, 0.5f * w.mass * w.radius * w.radius); }

} // namespace

void WheelSolver::pose(WheelBody& body, const std::vector<WheelProxy*>& wheels) {
    const Vec3 com = body.position();
    const Quat rot = body.rotation();
    for (WheelProxy* wp : wheels) {
        WheelCollider& w = *wp->wheel;
        w.bodyRotation_ = rot * wp->localRotation;
        w.mountWorld_ = com + rot * wp->localMount;
        w.upWorld_ = w.bodyRotation_ * Vec3(0, 1, 0);
    }
}

void WheelSolver::step(WheelBody& body, const std::vector<WheelProxy*>& wheels, WheelRays& rays, float h) {
    thread_local std::vector<Work> work;
    work.clear();
    const Vec3 com = body.position();
    const Quat rot = body.rotation();

    // 1. Suspension rays and springs.
    for (WheelProxy* wp : wheels) {
        WheelCollider& w = *wp->wheel;
        const Quat wr = rot * wp->localRotation;
        const Vec3 mount = com + rot * wp->localMount;
        const Vec3 up = wr * Vec3(0, 1, 0);
        w.bodyRotation_ = wr;
        w.mountWorld_ = mount;
        w.upWorld_ = up;
        const float d = std::max(0.0f, w.suspensionDistance);
        const float r = std::max(0.01f, w.radius);
        const WheelGround g = rays.cast(mount, mount - up * (d + r), w.layerMask);
        if (!g.hit) {
            w.grounded_ = false;
            w.compression_ = 0;
            w.hit_ = WheelHit{};
            // Free wheel: the motor spins it up, the brake stops it.
            const float inertia = inertiaOf(w);
            float omega = w.angularVelocity_ + w.motorTorque / inertia * h;
            const float brakeDelta = std::max(0.0f, w.brakeTorque) / inertia * h;
            omega = std::abs(omega) <= brakeDelta ? 0.0f : omega - std::copysign(brakeDelta, omega);
            omega *= (1.0f - std::min(1.0f, 0.5f * h));
            w.angularVelocity_ = std::clamp(omega, -kMaxWheelSpeed, kMaxWheelSpeed);
            w.spinExcess_ = 0;
            w.spinAngle_ = std::fmod(w.spinAngle_ + w.angularVelocity_ * h, kTwoPi);
            continue;
        }
        const float c = std::clamp(d + r - g.distance, 0.0f, d);
        const Vec3 relMount = body.velocityAt(mount) - groundVelocity(g);
        const float rate = -glm::dot(relMount, up);
        float fs = w.spring * c + w.damper * rate;
        fs = std::clamp(fs, 0.0f, 10.0f * w.spring * std::max(d, 0.05f) + 1000.0f);
        // Ground higher than the spring can take (the foot of a ramp met at speed): the
        // bump stop lifts the body instead of letting the wheel sink into the road.
        if (const float over = r - g.distance; over > 0) {
            const float m = effectiveMass(body, com, mount, up);
            fs += std::max(0.0f, m * (rate + kBumpStopRecovery * over / h)) / h;
        }

        Work k;
        k.w = &w;
        k.ground = g;
        k.up = up;
        const Quat steer = glm::angleAxis(w.steerAngle * 0.017453292f, up);
        Vec3 f0 = steer * (wr * Vec3(0, 0, 1));
        Vec3 fwd = f0 - g.normal * glm::dot(f0, g.normal);
        if (glm::dot(fwd, fwd) < 1e-8f) fwd = wr * Vec3(0, 0, 1);
        k.fwd = glm::normalize(fwd);
        k.side = glm::normalize(glm::cross(g.normal, k.fwd));
        k.app = g.point + up * w.forceAppPointDistance;
        // A freely rolling tyre cannot push along its rolling direction, so neither can the
        // spring through it (a leaning bike with its front wheel turned, or a body pitched
        // against the road, would otherwise be driven along by its own springs). The spring
        // pushes along its axis at the mount; the ground's reaction across the axis takes out
        // what that push has along the wheel's heading, keeping the spring's full force along
        // its axis. That reaction is the tyre's, so it acts where the tyre's forces do: at a
        // point that the tyre's grip keeps moving along the heading only, where it does no
        // work on a rolling wheel. A contact whose normal leans far from the axis (a kerb's
        // edge, a wall) gets the spring's push alone.
        const float along = glm::dot(up, k.fwd);
        const bool onRoad = along != 0 && glm::dot(up, g.normal) > kMinContactAlignment;
        const Vec3 across = onRoad ? (along * up - k.fwd) * (along / (1.0f - along * along)) : Vec3(0, 0, 0);
        applyBoth(body, g, up * (fs * h), mount);
        if (onRoad) applyBoth(body, g, across * (fs * h), k.app);
        k.load = fs * std::max(0.0f, glm::dot(up + across, g.normal));
        w.grounded_ = true;
        w.compression_ = c;
        work.push_back(k);
    }

    // The contact patches' motion once every spring has pushed (measured per wheel between
    // the springs, one side would see the roll of the other's spring as sideways slip).
    for (Work& k : work) {
        WheelCollider& w = *k.w;
        const float r = std::max(0.01f, w.radius);
        k.massLong = effectiveMass(body, com, k.app, k.fwd);
        k.massLat = effectiveMass(body, com, k.app, k.side);
        const Vec3 v = body.velocityAt(k.app) - groundVelocity(k.ground);
        k.vLong0 = glm::dot(v, k.fwd);
        k.vLat0 = glm::dot(v, k.side);
        const float slipLat = std::abs(k.vLat0) / std::max(std::abs(k.vLong0), 1.0f);
        const float slipSpin = std::abs(w.spinExcess_ * r) / std::max(std::abs(k.vLong0), 1.0f);
        k.capLat = w.sidewaysFriction.evaluate(slipLat) * k.load * h;
        k.capLong = w.forwardFriction.evaluate(slipSpin) * k.load * h;
        k.resistCap = (std::max(0.0f, w.brakeTorque) / r + std::max(0.0f, w.rollingResistance) * k.load) * h;
        k.driveWanted = w.motorTorque / r * h;
    }

    // 2. Tyres: the motor pushes (up to grip); brakes, rolling resistance and cornering grip
    // hold the contact patch still, each within what the tyre can give.
    for (Work& k : work) {
        k.drive = std::clamp(k.driveWanted, -k.capLong, k.capLong);
        if (k.drive != 0) applyBoth(body, k.ground, k.fwd * k.drive, k.app);
    }
    for (int it = 0; it < kIterations; ++it) {
        for (Work& k : work) {
            if (k.resistCap > 0 && k.capLong > 0) {
                const float vl = glm::dot(body.velocityAt(k.app) - groundVelocity(k.ground), k.fwd);
                float lam = k.lamLong - k.massLong * vl;
                lam = std::clamp(lam, -k.resistCap, k.resistCap);
                lam = std::clamp(lam, -k.capLong - k.drive, k.capLong - k.drive);
                if (lam != k.lamLong) applyBoth(body, k.ground, k.fwd * (lam - k.lamLong), k.app);
                k.lamLong = lam;
            }
            if (k.capLat > 0) {
                const float vs = glm::dot(body.velocityAt(k.app) - groundVelocity(k.ground), k.side);
                const float longUse = k.capLong > 0 ? std::min(1.0f, std::abs(k.drive + k.lamLong) / k.capLong) : 1.0f;
                const float limit = k.capLat * std::sqrt(std::max(0.1f, 1.0f - longUse * longUse));
                const float lam = std::clamp(k.lamLat - k.massLat * vs, -limit, limit);
                if (lam != k.lamLat) applyBoth(body, k.ground, k.side * (lam - k.lamLat), k.app);
                k.lamLat = lam;
            }
        }
    }

    // 3. Wheel spin and the reported contact.
    for (Work& k : work) {
        WheelCollider& w = *k.w;
        const float r = std::max(0.01f, w.radius);
        const float vLong = glm::dot(body.velocityAt(k.ground.point) - groundVelocity(k.ground), k.fwd);
        const float excess = std::abs(k.driveWanted) - std::abs(k.drive);
        if (excess > 1e-6f) {
            w.spinExcess_ += std::copysign(excess, k.driveWanted) * r / inertiaOf(w);
        } else {
            w.spinExcess_ *= std::exp(-h / kSpinRecoveryTime);
        }
        w.spinExcess_ = std::clamp(w.spinExcess_, -kMaxWheelSpeed, kMaxWheelSpeed);
        // A brake stronger than the grip stops the wheel turning (a skid).
        const bool locked = w.brakeTorque > 0 && w.motorTorque == 0 && std::max(0.0f, w.brakeTorque) / r * h > k.capLong &&
                            std::abs(vLong) > 0.5f;
        float omega = locked ? 0.0f : vLong / r + w.spinExcess_;
        if (locked) w.spinExcess_ = 0;
        w.angularVelocity_ = std::clamp(omega, -kMaxWheelSpeed, kMaxWheelSpeed);
        w.spinAngle_ = std::fmod(w.spinAngle_ + w.angularVelocity_ * h, kTwoPi);

        WheelHit& hit = w.hit_;
        hit.point = k.ground.point;
        hit.normal = k.ground.normal;
        hit.forwardDir = k.fwd;
        hit.sidewaysDir = k.side;
        hit.force = k.load;
        hit.collider = k.ground.collider;
        const float rim = w.angularVelocity_ * r;
        hit.forwardSlip = (vLong - rim) / std::max({std::abs(vLong), std::abs(rim), 1.0f});
        hit.sidewaysSlip = k.vLat0 / std::max(std::abs(k.vLong0), 1.0f);
    }
}

} // namespace citydrive::physics_detail
