/*
 * Turns the stored driver inputs into wheel torques, steering angles and body forces in each
 * physics step. At awake the settings are chosen, the wheels found and paired into axles, and the
 * tuning copied into the colliders. Each fixed step then steers, updates the gearbox, drives the
 * wheels and adds the body forces; the gearbox comes before the wheels because they use its gear,
 * engine speed and shift timer. The frame update only moves the visible wheels to where the
 * colliders are.
 */
#include "packages/car/VehicleController.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TypeBuilder.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace citydrive {
namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kRadPerSecToRpm = 60.0f / kTwoPi;
// Throttle against the direction of travel brakes above this speed (m/s).
constexpr float kDirectionChangeSpeed = 1.0f;
// Below this speed (m/s) without throttle the car counts as standing (neutral, parking brake).
constexpr float kStandstillSpeed = 0.3f;
constexpr float kParkingBrakeShare = 0.15f; // of the brake torque
constexpr float kDrivetrainEfficiency = 0.85f;
constexpr float kEngineBrakeShare = 0.12f; // of the peak torque at the wheels, at the limiter
// The two shares average 1, so with equal numbers of front and rear wheels the total stays at the
// set torque. The Compact's 2600 N m becomes 2990 in front and 2210 at the rear.
constexpr float kFrontBrakeBias = 1.15f;   // front wheels brake harder, rear ones less
constexpr float kRearBrakeBias = 0.85f;
// Brakes and drive stay just below what each tyre can carry (anti-lock and traction control),
// so that the car stops and pulls away on the grip of its tyres instead of skidding.
constexpr float kAbsShare = 0.98f;
constexpr float kTractionShare = 0.95f;
constexpr float kTopSpeedFade = 5.0f;   // km/h over which the drive fades out at top speed
constexpr float kLimiterBand = 250.0f;  // rpm below the limiter where torque fades out
constexpr float kRpmSmoothTime = 0.05f; // s
constexpr float kResetLift = 0.4f;      // m above the ground after a reset

} // namespace

Rigidbody* VehicleController::body() const {
    // Falls back to a lookup when no body is cached, for example before awake has run. The result
    // is not stored.
    if (Rigidbody* rb = body_.get()) return rb;
    return gameObject().getComponent<Rigidbody>();
}

void VehicleController::awake() {
    body_ = gameObject().getComponent<Rigidbody>();
    if (!body_) Log::warning("VehicleController on " + gameObject().path() + " has no Rigidbody: the car cannot drive");
    // Must be read before collectWheels fills the list. It records whether later preset changes
    // may rebuild the wheels or must keep the ones set up by hand.
    autoWheels_ = wheels.empty();
    // Comes before collectWheels, which reads the drive type from the settings. Without
    // customSettings, any loaded settings are replaced by the preset here.
    if (!customSettings) settings = CarSettings::preset(preset);
    collectWheels();
    applySettings();
    rpm_ = settings.idleRpm;
}

void VehicleController::onEnable() { shiftTimer_ = 0; }

// While disabled, no step here rewrites the colliders, so they would keep their last torques and
// steering angles.
void VehicleController::onDisable() { releaseWheels(); }

void VehicleController::setInputs(float steer, float throttle, float brake, float handbrake) {
    // Values are stored unclamped and limited where they are used. They stay in force until
    // replaced, so a held throttle needs no repeated calls.
    steerInput = steer;
    throttleInput = throttle;
    brakeInput = brake;
    handbrakeInput = handbrake;
}

float VehicleController::speed() const {
    const Rigidbody* rb = body();
    // Signed: negative when rolling backwards. Sideways sliding does not count.
    return rb ? glm::dot(rb->velocity(), transform().forward()) : 0.0f;
}

float VehicleController::engineRpm01() const {
    const float span = settings.maxRpm - settings.idleRpm;
    // The Compact idles at 900 and ends at 6500, so 3700 rpm gives 0.5.
    return span > 0 ? math::clamp01((rpm_ - settings.idleRpm) / span) : 0.0f;
}

int VehicleController::groundedWheelCount() const {
    int n = 0;
    for (const auto& w : wheels)
        if (w.wheel && w.wheel->isGrounded()) ++n;
    return n;
}

void VehicleController::collectWheels() {
    if (autoWheels_) {
        wheels.clear();
        for (WheelCollider* wc : gameObject().getComponentsInChildren<WheelCollider>(true)) {
            VehicleWheel w;
            w.wheel = wc;
            if (Transform* v = wc->transform().find("Visual")) w.visual = v;
            wheels.push_back(std::move(w));
        }
        // Front wheels steer, rear wheels take the handbrake, the driven axle per the settings.
        for (auto& w : wheels) {
            // Measured in the car's own space, so the result does not depend on where the car
            // stands or faces. A wheel exactly at z = 0 counts as rear.
            const float z = transform().inverseTransformPoint(w.wheel->transform().position()).z;
            const bool front = z > 0;
            w.steer = front;
            w.handbrake = !front;
            // With rear drive the inner comparison is false, so the wheels where `front` is false
            // match and are driven.
            w.drive = settings.drive == DriveType::AllWheels || (front == (settings.drive == DriveType::FrontWheels));
        }
    }
    pairAxles();
}

void VehicleController::pairAxles() {
    // Each left wheel pairs with the right wheel nearest to it along the car.
    axles_.clear();
    std::vector<Vec3> local(wheels.size());
    for (std::size_t i = 0; i < wheels.size(); ++i)
        if (wheels[i].wheel) local[i] = transform().inverseTransformPoint(wheels[i].wheel->transform().position());
    for (std::size_t l = 0; l < wheels.size(); ++l) {
        // Wheels on the centre line belong to no axle and get no anti-roll force.
        if (!wheels[l].wheel || local[l].x >= 0) continue;
        int best = -1;
        float bestDz = 1e9f;
        for (std::size_t r = 0; r < wheels.size(); ++r) {
            if (!wheels[r].wheel || local[r].x <= 0) continue;
            const float dz = std::abs(local[r].z - local[l].z);
            if (dz < bestDz) {
                bestDz = dz;
                best = static_cast<int>(r);
            }
        }
        // Axles hold indices into `wheels`, so reordering or shrinking that list requires pairing
        // again. Two left wheels may share one right wheel.
        if (best >= 0) axles_.push_back(Axle{static_cast<int>(l), best});
    }
}

void VehicleController::applyPreset(int index) {
    preset = static_cast<CarPreset>(std::clamp(index, 0, CarSettings::kPresetCount - 1));
    settings = CarSettings::preset(preset);
    // Detected wheels are rebuilt because the new preset may drive another axle. Wheels set up by
    // hand keep their flags.
    if (autoWheels_) collectWheels();
    applySettings();
}

void VehicleController::applySettings() {
    if (Rigidbody* rb = body()) {
        rb->setMass(std::max(1.0f, settings.mass));
        rb->setCenterOfMass(Vec3(0, settings.centerOfMassHeight, 0));
        // applyAerodynamics adds the drag itself; body drag would slow the car twice.
        rb->setDrag(0);
    }
    const float spring = settings.cornerSpring();
    const float damper = settings.cornerDamper();
    // Tyre forces act between the road and the centre of mass: the lower `rollInfluence`,
    // the less the body leans (and the harder it is to roll over).
    const float forceHeight = settings.centerOfMassHeight * (1.0f - math::clamp01(settings.rollInfluence));
    for (auto& w : wheels) {
        WheelCollider* wc = w.wheel.get();
        if (!wc) continue;
        wc->radius = settings.wheelRadius;
        wc->mass = settings.wheelMass;
        wc->suspensionDistance = settings.suspensionDistance;
        wc->spring = spring;
        wc->damper = damper;
        // Compact: 0.45 m * (1 - 0.15) gives about 0.38 m.
        wc->forceAppPointDistance = forceHeight;
        wc->forwardFriction.stiffness = settings.grip;
        wc->sidewaysFriction.stiffness = settings.grip;
    }
}

float VehicleController::engineTorqueAt(float rpm) const {
    const CarSettings& s = settings;
    // Compact examples: 157.5 N m at idle, 225 at 4200 rpm, and about 81 at 6375, where the curve
    // gives 72 % and the limiter halves it.
    if (rpm >= s.maxRpm) return 0;
    float shape;
    if (rpm < s.peakTorqueRpm) {
        const float span = std::max(1.0f, s.peakTorqueRpm - s.idleRpm);
        shape = 0.7f + 0.3f * math::clamp01((rpm - s.idleRpm) / span);
    } else {
        const float span = std::max(1.0f, s.maxRpm - s.peakTorqueRpm);
        shape = 1.0f - 0.3f * math::clamp01((rpm - s.peakTorqueRpm) / span);
    }
    const float limiter = math::clamp01((s.maxRpm - rpm) / kLimiterBand);
    return s.maxEngineTorque * shape * limiter;
}

float VehicleController::currentRatio() const {
    // The reverse ratio is positive like the others; driveWheels supplies the sign.
    if (gear_ < 0) return settings.reverseRatio * settings.finalDrive;
    if (gear_ == 0 || settings.gearRatios.empty()) return 0;
    // A preset change can leave gear_ above the new gear count, such as sixth in a five-speed box;
    // the last ratio is used then.
    const auto g = static_cast<std::size_t>(std::min(gear_, static_cast<int>(settings.gearRatios.size())) - 1);
    return settings.gearRatios[g] * settings.finalDrive;
}

float VehicleController::drivenWheelRpm(float forwardSpeed) const {
    float sum = 0;
    int n = 0;
    for (const auto& w : wheels)
        if (w.drive && w.wheel) {
            sum += w.wheel->rpm();
            ++n;
        }
    if (n > 0) return sum / static_cast<float>(n);
    // With no driven wheels to measure, the wheel speed is derived from the car's speed. The
    // minimum radius avoids dividing by zero.
    return forwardSpeed / std::max(0.05f, settings.wheelRadius) * kRadPerSecToRpm;
}

void VehicleController::updateGearbox(float dt, float forwardSpeed, float throttle) {
    const CarSettings& s = settings;
    const int topGear = static_cast<int>(s.gearRatios.size());
    if (shiftTimer_ > 0) shiftTimer_ = std::max(0.0f, shiftTimer_ - dt);

    // Which way the gearbox is engaged.
    if (throttle < 0) {
        // fixedUpdate has already turned reverse throttle into braking above 1 m/s, so reverse
        // engages only at a crawl or when already rolling backwards.
        gear_ = -1;
    } else if (throttle > 0) {
        if (gear_ <= 0) gear_ = topGear > 0 ? 1 : 0;
    } else if (std::abs(forwardSpeed) < kStandstillSpeed || (gear_ < 0 && forwardSpeed > 0) ||
               (gear_ > 0 && forwardSpeed < 0)) {
        // Without throttle a rolling car keeps its gear, which engine braking needs. It drops to
        // neutral when standing or rolling against its gear.
        gear_ = 0;
    }

    const float wheelRpm = std::abs(drivenWheelRpm(forwardSpeed));
    // Shifts follow the road speed, so that a spinning or locked wheel does not shift.
    const float roadRpm = std::abs(forwardSpeed) / std::max(0.05f, s.wheelRadius) * kRadPerSecToRpm;
    // A running shift timer blocks further shifts, so gears change one at a time.
    if (gear_ > 0 && shiftTimer_ <= 0) {
        const float rpmNow = roadRpm * currentRatio();
        // The Compact leaves first at 6000 rpm and lands in second at 3600, well above its 2500
        // downshift point, so it does not hunt between the two.
        if (rpmNow > s.shiftUpRpm && gear_ < topGear) {
            ++gear_;
            shiftTimer_ = s.shiftTime;
        } else if (gear_ > 1 && rpmNow < s.shiftDownRpm) {
            // Only when the lower gear would not send the engine straight back over the shift point.
            const float lower = roadRpm * s.gearRatios[static_cast<std::size_t>(gear_ - 2)] * s.finalDrive;
            // Dropping from second at 2500 rpm puts the Compact at about 4170 in first, below the
            // limit of 5400, so the shift is allowed.
            if (lower < s.shiftUpRpm * 0.9f) {
                --gear_;
                shiftTimer_ = s.shiftTime * 0.5f;
            }
        }
    }

    float target = s.idleRpm;
    if (gear_ != 0) {
        // The clutch slips at pull-away, so the engine revs above what the wheels allow.
        const float launch = s.idleRpm + 0.5f * (s.peakTorqueRpm - s.idleRpm) * std::abs(throttle);
        // At full throttle the Compact is held at 2550 rpm or more until its wheels turn fast
        // enough to demand a higher speed.
        target = std::max(wheelRpm * currentRatio(), launch);
    }
    // Keeps rpm_ between idle and the limiter. std::clamp requires idleRpm to be no greater than
    // maxRpm.
    target = std::clamp(target, s.idleRpm, s.maxRpm);
    // A 0.02 s step closes 40 % of the gap. The cap stops steps longer than the smoothing time
    // from overshooting.
    rpm_ += (target - rpm_) * std::min(1.0f, dt / kRpmSmoothTime);
}

void VehicleController::driveWheels(float throttle, float brake, float forwardSpeed) {
    const CarSettings& s = settings;
    int driven = 0;
    for (const auto& w : wheels)
        if (w.drive && w.wheel) ++driven;

    // Engine torque at each driven wheel.
    float motor = 0;
    float engineBrake = 0;
    const float kmh = std::abs(forwardSpeed) * 3.6f;
    if (gear_ != 0 && driven > 0) {
        // The torque is split evenly among the driven wheels. The Compact in first gets 13.65 *
        // 0.85 / 2 = 5.8, so 225 N m becomes about 1305 at each wheel.
        const float ratio = currentRatio() * kDrivetrainEfficiency / static_cast<float>(driven);
        if (throttle != 0 && shiftTimer_ <= 0) {
            const float limit = gear_ > 0 ? s.topSpeed : s.reverseTopSpeed;
            // With a limit of 170 km/h the drive is halved at 167.5 and gone at 170.
            const float fade = math::clamp01((limit - kmh) / kTopSpeedFade);
            motor = engineTorqueAt(rpm_) * std::abs(throttle) * ratio * fade * (gear_ > 0 ? 1.0f : -1.0f);
        } else if (throttle == 0) {
            // Engine braking is nil at idle and grows with engine speed. During a shift under
            // throttle there is neither drive nor engine braking.
            engineBrake = kEngineBrakeShare * s.maxEngineTorque * ratio * engineRpm01();
        }
    }

    const bool parked = throttle == 0 && brake == 0 && std::abs(forwardSpeed) < kStandstillSpeed;
    const float handbrake = math::clamp01(handbrakeInput);
    for (auto& w : wheels) {
        WheelCollider* wc = w.wheel.get();
        if (!wc) continue;
        wc->steerAngle = w.steer ? steerAngle_ : 0.0f;
        WheelHit hit;
        const bool grounded = wc->getGroundHit(hit);
        // Load times grip times radius. A Compact corner at rest carries about 2820 N, so its tyre
        // holds about 977 N m and full first-gear torque is cut from 1305 to 928.
        const float tyreLimit = grounded ? s.grip * hit.force * wc->radius : 0.0f; // N m the tyre can carry
        float m = w.drive ? motor : 0.0f;
        // A wheel in the air has no load to limit against, so it gets the full motor torque.
        if (grounded) m = std::clamp(m, -kTractionShare * tyreLimit, kTractionShare * tyreLimit);
        wc->motorTorque = m;

        // The steer flag stands for the front axle here, so a steered rear wheel also gets the
        // front brake share.
        const bool front = w.steer;
        float b = brake * s.brakeTorque * (front ? kFrontBrakeBias : kRearBrakeBias);
        if (parked) b = std::max(b, kParkingBrakeShare * s.brakeTorque);
        // The order matters: only the foot and parking brakes are capped by grip. Engine braking
        // is added after the cap, and the handbrake comes last so that it can exceed the tyre's
        // limit and lock the wheel.
        if (grounded) b = std::min(b, kAbsShare * tyreLimit);
        if (w.drive) b += engineBrake;
        if (w.handbrake) b = std::max(b, handbrake * s.handbrakeTorque);
        wc->brakeTorque = b;
    }
}

void VehicleController::applyAerodynamics(Rigidbody& rb, float forwardSpeed) {
    const Vec3 v = rb.velocity();
    const float speed2 = glm::dot(v, v);
    if (speed2 < 1e-4f) return;
    // v * |v| gives the square of the speed while keeping its direction: 30 m/s costs the Compact
    // 306 N.
    Vec3 force = -v * std::sqrt(speed2) * settings.dragCoefficient;
    // Pushes along the car's own down axis and only with a wheel on the ground, so it does not
    // drag a jumping car down.
    if (groundedWheelCount() > 0) force -= transform().up() * (settings.downforce * forwardSpeed * forwardSpeed);
    rb.addForce(force, ForceMode::Force);
}

void VehicleController::applyAntiRoll(Rigidbody& rb) {
    if (settings.antiRoll <= 0) return;
    for (const Axle& a : axles_) {
        WheelCollider* l = wheels[static_cast<std::size_t>(a.left)].wheel.get();
        WheelCollider* r = wheels[static_cast<std::size_t>(a.right)].wheel.get();
        if (!l || !r) continue;
        const bool lg = l->isGrounded(), rg = r->isGrounded();
        if (!lg && !rg) continue;
        // The more compressed side is pushed up, the other pulled down.
        const float f = (l->compression() - r->compression()) * settings.antiRoll;
        // 0.02 m more compression on the left gives 180 N at the default stiffness. With both
        // wheels grounded the forces balance; with one in the air only the grounded side is
        // pushed.
        if (lg) rb.addForceAtPosition(l->transform().up() * f, l->transform().transformPoint(l->center));
        if (rg) rb.addForceAtPosition(r->transform().up() * -f, r->transform().transformPoint(r->center));
    }
}

void VehicleController::fixedUpdate() {
    Rigidbody* rb = body();
    if (!rb) return;
    const float dt = Time::fixedDeltaTime();
    const float v = speed();
    const CarSettings& s = settings;

    // Steering: less lock at speed, followed at a limited rate.
    const float speedShare = math::clamp01(std::abs(v) * 3.6f / std::max(1.0f, s.highSpeed));
    // At 80 km/h, half of highSpeed, the Compact's lock is midway between 36 and 9 degrees: 22.5.
    const float maxAngle = math::lerp(s.maxSteerAngle, s.highSpeedSteerAngle, speedShare);
    const float wanted = std::clamp(steerInput, -1.0f, 1.0f) * maxAngle;
    // The rate uses the low-speed lock at all speeds: 4 * 36 = 144 degrees per second, or a
    // quarter of a second from straight to full lock.
    steerAngle_ = math::moveTowards(steerAngle_, wanted, s.steerSpeed * s.maxSteerAngle * dt);

    float throttle = std::clamp(throttleInput, -1.0f, 1.0f);
    float brake = math::clamp01(brakeInput);
    // Against the direction of travel the throttle first brakes the car to a stop.
    if ((throttle < 0 && v > kDirectionChangeSpeed) || (throttle > 0 && v < -kDirectionChangeSpeed)) {
        brake = std::max(brake, std::abs(throttle));
        // Zero throttle keeps the current gear engaged while braking. Once the car is down to 1
        // m/s the throttle passes through and the gearbox changes direction.
        throttle = 0;
    }

    updateGearbox(dt, v, throttle);
    driveWheels(throttle, brake, v);
    applyAerodynamics(*rb, v);
    applyAntiRoll(*rb);
}

void VehicleController::update() { poseVisuals(); }

void VehicleController::poseVisuals() {
    for (const auto& w : wheels) {
        // Wheels without a visual still drive; there is just nothing to pose.
        if (!w.wheel || !w.visual) continue;
        Vec3 p;
        Quat q;
        w.wheel->getWorldPose(p, q);
        w.visual->setPositionAndRotation(p, q);
    }
}

void VehicleController::releaseWheels() {
    for (auto& w : wheels) {
        if (WheelCollider* wc = w.wheel.get()) {
            wc->motorTorque = 0;
            wc->brakeTorque = 0;
            wc->steerAngle = 0;
        }
    }
    // Steering eases from this stored angle, so without the reset the wheels would jump back to
    // the old angle when enabled again.
    steerAngle_ = 0;
}

void VehicleController::resetVehicle() {
    Transform& t = transform();
    const Vec3 f = t.forward();
    // Keeps only the compass direction; pitch and roll are dropped, which turns an overturned car
    // upright.
    const float heading = std::atan2(f.x, f.z) * math::kRad2Deg;
    const Quat upright = math::angleAxis(heading, Vec3(0, 1, 0));
    Vec3 p = t.position();

    // Stand on whatever is below the car (its own colliders aside), a little above it.
    Rigidbody* rb = body();
    // Starting above the car's origin still finds ground that the car has sunk slightly into.
    const Vec3 from = p + Vec3(0, 1.5f, 0);
    for (const RaycastHit& hit : Physics::raycastAll(from, Vec3(0, -1, 0), 50.0f)) {
        // The first hit that is not the car is taken as the ground, which relies on the hits being
        // ordered nearest first. With nothing within 50 m the car keeps its height.
        if (rb && hit.rigidbody == rb) continue;
        p.y = hit.point.y;
        break;
    }
    p.y += kResetLift;
    t.setPositionAndRotation(p, upright);
    if (rb) {
        // Otherwise the car would carry its old motion and spin into the new pose.
        rb->setVelocity(Vec3(0, 0, 0));
        rb->setAngularVelocity(Vec3(0, 0, 0));
    }
    // Only the drive state is cleared. The inputs stay, so a held throttle pulls away again at the
    // next step.
    gear_ = 0;
    rpm_ = settings.idleRpm;
    shiftTimer_ = 0;
    steerAngle_ = 0;
}

void VehicleController::describe(TypeBuilder<VehicleController>& t) {
    // Gear, engine speed and timers are not listed: they are running state, rebuilt while driving.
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

} // namespace citydrive
