#include "packages/bike/BikeController.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/TypeBuilder.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace citydrive {

namespace {
constexpr float kGravity = 9.81f;
// Share of the lean limit that steering may ask for, so that the tyres keep some grip spare.
constexpr float kLeanMargin = 0.9f;
// Roll acceleration (rad/s^2) that tips a crashed bike standing on its wheels over.
constexpr float kToppleAcceleration = 2.0f;
// Seconds ahead at which the lean controller takes the lean it corrects.
constexpr float kLeanLead = 0.04f;
// Share of the pitch-over deceleration that the front brake may ask for.
constexpr float kStoppieShare = 0.8f;

Vec3 flat(Vec3 v) {
    v.y = 0;
    const float l = glm::length(v);
    return l > 1e-6f ? v / l : Vec3(0, 0, 1);
}
} // namespace

void BikeController::awake() {
    if (!customSettings) settings = BikeSettings::preset(preset);
    if (Rigidbody* rb = body()) rb->setMass(settings.mass);
    if (!inputs) {
        BikeInput* found = getComponent<BikeInput>();
        if (!found) found = gameObject().getComponentInParent<BikeInput>();
        if (!found) found = gameObject().getComponentInChildren<BikeInput>(true);
        inputs = found;
    }
    collectWheels();
    if (handlebars) handlebarsRest_ = handlebars->localRotation();
}

void BikeController::applyPreset(int index) {
    preset = index;
    customSettings = false;
    settings = BikeSettings::preset(index);
    if (Rigidbody* rb = body()) rb->setMass(settings.mass);
}

void BikeController::collectWheels() {
    if (!wheelColliders.empty()) return;
    auto found = gameObject().getComponentsInChildren<WheelCollider>(true);
    // Rear first: the wheel furthest back along the bike's own forward axis.
    std::stable_sort(found.begin(), found.end(), [this](WheelCollider* a, WheelCollider* b) {
        const float za = transform().inverseTransformPoint(a->transform().position()).z + a->center.z;
        const float zb = transform().inverseTransformPoint(b->transform().position()).z + b->center.z;
        return za < zb;
    });
    for (WheelCollider* w : found) wheelColliders.emplace_back(w);
}

Rigidbody* BikeController::body() const { return getComponent<Rigidbody>(); }

WheelCollider* BikeController::wheel(int index) const {
    return index >= 0 && index < static_cast<int>(wheelColliders.size()) ? wheelColliders[static_cast<std::size_t>(index)].get()
                                                                           : nullptr;
}

bool BikeController::isGrounded() const {
    for (const auto& w : wheelColliders)
        if (w && w->isGrounded()) return true;
    return false;
}

float BikeController::leanAngle() const {
    const Vec3 fwd = flat(transform().forward());
    const Vec3 right = glm::cross(Vec3(0, 1, 0), fwd);
    const Vec3 up = transform().up();
    return std::atan2(glm::dot(up, right), glm::dot(up, Vec3(0, 1, 0))) * math::kRad2Deg;
}

float BikeController::engineRpm01() const {
    const float span = settings.maxRpm - settings.idleRpm;
    return span > 0 ? std::clamp((engineRpm - settings.idleRpm) / span, 0.0f, 1.0f) : 0.0f;
}

float BikeController::steerLimit(float speed) const {
    const float t = settings.highSpeed > 0 ? std::clamp(speed / settings.highSpeed, 0.0f, 1.0f) : 1.0f;
    float limit = math::lerp(settings.maxSteerAngle, settings.highSpeedSteerAngle, t);
    if (speed > 1) {
        // The steady turn at this angle would need lean = atan(v^2 tan(steer) / (g L)).
        const float tanLean = std::tan(std::clamp(settings.maxLeanAngle, 0.0f, 80.0f) * math::kDeg2Rad) * kLeanMargin;
        const float byLean = std::atan(kGravity * settings.wheelBase * tanLean / (speed * speed)) * math::kRad2Deg;
        limit = std::min(limit, byLean);
    }
    return std::max(0.0f, limit);
}

void BikeController::onDisable() { releaseWheels(); }

void BikeController::releaseWheels() {
    for (const auto& w : wheelColliders) {
        if (!w) continue;
        w->motorTorque = 0;
        w->brakeTorque = 0;
    }
    throttle_ = 0;
}

void BikeController::fixedUpdate() {
    Rigidbody* rb = body();
    if (!rb) return;
    const float dt = Time::fixedDeltaTime();
    const Vec3 velocity = rb->velocity();
    currentSpeed = glm::dot(velocity, transform().forward());
    displayFactor = kmh ? kmhFactor : mphFactor;

    const int gears = std::max(1, settings.numberOfGears);
    const float band = settings.maxSpeed > 0 ? std::clamp(std::abs(currentSpeed) / settings.maxSpeed, 0.0f, 1.0f) * gears : 0.0f;
    currentGear = std::min(gears - 1, static_cast<int>(band));
    engineRpm = settings.idleRpm + (settings.maxRpm - settings.idleRpm) * std::clamp(band - currentGear, 0.0f, 1.0f);

    // Air resistance, crashed or not.
    if (settings.airDrag > 0) rb->addForce(-velocity * glm::length(velocity) * settings.airDrag);

    if (crashed) {
        releaseWheels();
        targetLean_ = 0;
        // Nothing holds it up; a bike standing balanced on its wheels is tipped the way it leans.
        const float lean = leanAngle();
        if (isGrounded() && std::abs(lean) < 20) {
            const Vec3 fwd = flat(transform().forward());
            const float side = lean >= 0 ? 1.0f : -1.0f;
            rb->setAngularVelocity(rb->angularVelocity() - fwd * (side * kToppleAcceleration * dt));
        }
        return;
    }
    drive(*rb, dt);
    balance(*rb, dt);
}

float BikeController::frontBrakeLimit(const Rigidbody& rb) const {
    WheelCollider* front = wheel(1);
    WheelHit hit;
    if (!front || !front->getGroundHit(hit)) return settings.frontBrakeTorque;
    // Braking at more than g x (distance of the centre of mass behind the front contact) /
    // (its height above it) lifts the rear and throws the bike over its bars.
    const Vec3 com = rb.worldCenterOfMass();
    const float behind = glm::dot(hit.point - com, flat(transform().forward()));
    const float height = com.y - hit.point.y;
    if (height < 0.05f || behind <= 0) return 0.0f;
    const float force = kStoppieShare * rb.mass * kGravity * behind / height;
    return force * std::max(0.05f, front->radius);
}

void BikeController::drive(Rigidbody& rb, float dt) {
    const BikeInput* in = inputs.get();
    const float throttleIn = in ? std::clamp(in->vInput, -1.0f, 1.0f) : 0.0f;
    const float frontIn = in ? std::clamp(in->frontBreakInput, 0.0f, 1.0f) : 0.0f;
    const float steerIn = in ? std::clamp(in->hzInput, -1.0f, 1.0f) : 0.0f;
    const float v = currentSpeed;
    throttle_ = throttleIn;

    const float limit = steerLimit(std::abs(v));
    steerCommand_ = math::moveTowards(steerCommand_, steerIn * limit, settings.steerSpeed * dt);
    steerCommand_ = std::clamp(steerCommand_, -limit, limit);

    WheelCollider* rear = wheel(0);
    WheelCollider* front = wheel(1);
    const float radius = rear ? std::max(0.05f, rear->radius) : 0.33f;

    float motor = 0, rearBrake = 0, frontBrake = 0;
    if (throttleIn > 0) {
        if (settings.usePedalPower) {
            const float force = std::min(settings.maxPedalForce, settings.pedalPower / std::max(std::abs(v), 1.0f));
            motor = force * radius * throttleIn;
        } else {
            const int gears = std::max(1, settings.numberOfGears);
            const float t = gears > 1 ? static_cast<float>(currentGear) / static_cast<float>(gears - 1) : 0.0f;
            motor = settings.engineTorque * math::lerp(1.0f, settings.topGearTorqueFactor, t) * throttleIn;
        }
        // The drive fades out over the last 5 % below top speed.
        const float cut = settings.maxSpeed * 0.05f;
        if (cut > 0 && v > settings.maxSpeed - cut) motor *= std::clamp((settings.maxSpeed - v) / cut, 0.0f, 1.0f);
    } else if (throttleIn < 0) {
        if (v > 1) rearBrake = settings.rearBrakeTorque * -throttleIn;
        else if (v > -settings.maxReverseSpeed) motor = -settings.reverseTorque * -throttleIn;
    }
    frontBrake = settings.frontBrakeTorque * frontIn;
    if (combineBrakes || (in && in->combineBrakeInputs)) {
        // Either control brakes both wheels.
        const float rearShare = settings.rearBrakeTorque > 0 ? rearBrake / settings.rearBrakeTorque : 0.0f;
        const float both = std::max(rearShare, frontIn);
        rearBrake = settings.rearBrakeTorque * both;
        frontBrake = settings.frontBrakeTorque * both;
    }
    // The rider holds the front brake just short of lifting the rear wheel.
    frontBrake = std::min(frontBrake, frontBrakeLimit(rb));
    // Parked with no input: hold it where it stands.
    if (throttleIn == 0 && frontIn == 0 && std::abs(v) < 0.5f) rearBrake = std::max(rearBrake, settings.rearBrakeTorque * 0.25f);

    if (rear) {
        rear->motorTorque = motor;
        rear->brakeTorque = rearBrake;
        rear->steerAngle = 0;
    }
    if (front) {
        front->motorTorque = 0;
        front->brakeTorque = frontBrake;
    }
}

void BikeController::balance(Rigidbody& rb, float dt) {
    WheelCollider* front = wheel(1);
    if (!isGrounded()) {
        targetLean_ = 0; // in the air the auto-leveller, if any, takes over
        steer_ = steerCommand_;
        if (front) front->steerAngle = steer_;
        return;
    }
    const Vec3 fwd = flat(transform().forward());
    const Vec3 right = glm::cross(Vec3(0, 1, 0), fwd);
    const BikeInput* in = inputs.get();
    const float v = currentSpeed;
    const float maxLean = std::clamp(settings.maxLeanAngle, 0.0f, 80.0f);

    // The lean at which gravity balances the turn the rider asks for at this speed.
    const float wheelBase = std::max(0.2f, settings.wheelBase);
    float target = std::atan(v * v * std::tan(steerCommand_ * math::kDeg2Rad) / (kGravity * wheelBase)) * math::kRad2Deg;
    if (in) target += std::clamp(in->leanInput, -1.0f, 1.0f) * settings.riderLeanAngle;
    // The rider leans in and out at a human pace, however fast the bars are flicked.
    targetLean_ = math::moveTowards(targetLean_, std::clamp(target, -maxLean, maxLean), settings.leanSpeed * dt);

    // At speed the bars follow the lean, as on a real bike: the front wheel turns as much as
    // the present lean can carry, so the tyres never push the bike over while it leans in.
    // At walking pace the bars follow the rider's steering.
    const float lean = leanAngle() * math::kDeg2Rad;
    const float limit = steerLimit(std::abs(v));
    float byLean = steerCommand_;
    if (std::abs(v) > 0.5f)
        byLean = std::atan(kGravity * wheelBase * std::tan(lean) / (v * v)) * math::kRad2Deg;
    const float blend = std::clamp((std::abs(v) - 2.0f) / 4.0f, 0.0f, 1.0f);
    steer_ = std::clamp(math::lerp(steerCommand_, byLean, blend), -limit, limit);
    if (front) front->steerAngle = steer_;

    const Vec3 omega = rb.angularVelocity();
    const float leanRate = -glm::dot(omega, fwd); // rad/s, positive leaning further right
    // The spring-damper on the roll, with its damping taken implicitly so that a stiff setting
    // stays stable at the physics step: the tyres tip a light bike over fast once it leans
    // more or less than its turn needs.
    // The error is taken at the lean a short moment ahead, so that a bike swinging into a
    // turn is caught before it overshoots its lean.
    const float error = targetLean_ * math::kDeg2Rad - (lean + leanRate * kLeanLead);
    const float newRate = (leanRate + settings.leanStiffness * error * dt) / (1 + std::max(0.0f, settings.leanDamping) * dt);
    const Vec3 roll = -fwd * (newRate - leanRate);
    Vec3 change = roll;
    // Rider weight back (negative) lifts the front; forward presses it down.
    if (in && in->wheelieInput != 0) change += right * (std::clamp(in->wheelieInput, -1.0f, 1.0f) * settings.wheelieStrength * dt);
    rb.setAngularVelocity(omega + change);

    // The bike leans about the line through its tyres' contact patches, not about its centre
    // of mass: rolled about the centre of mass the patches would be slid sideways every step,
    // and the tyres' grip would turn that into a push along the road and a blow to the springs.
    Vec3 pivot(0);
    int touching = 0;
    for (const auto& w : wheelColliders) {
        WheelHit hit;
        if (w && w->getGroundHit(hit)) {
            pivot += hit.point;
            ++touching;
        }
    }
    if (touching > 0) {
        pivot /= static_cast<float>(touching);
        rb.setVelocity(rb.velocity() + glm::cross(roll, rb.worldCenterOfMass() - pivot));
    }
}

void BikeController::update() {
    for (std::size_t i = 0; i < wheelModels.size() && i < wheelColliders.size(); ++i) {
        if (!wheelModels[i] || !wheelColliders[i]) continue;
        Vec3 p;
        Quat q;
        wheelColliders[i]->getWorldPose(p, q);
        wheelModels[i]->setPositionAndRotation(p, q);
    }
    if (handlebars) handlebars->setLocalRotation(handlebarsRest_ * math::angleAxis(steer_, Vec3(0, 1, 0)));
}

void BikeController::resetBike(float lift) {
    const float heading = transform().eulerAngles().y;
    transform().setPositionAndRotation(transform().position() + Vec3(0, lift, 0), math::fromEuler(Vec3(0, heading, 0)));
    if (Rigidbody* rb = body()) {
        rb->setVelocity(Vec3(0));
        rb->setAngularVelocity(Vec3(0));
    }
    Physics::syncTransforms();
    crashed = false;
    steer_ = 0;
    steerCommand_ = 0;
    targetLean_ = 0;
}

void BikeController::describe(TypeBuilder<BikeController>& t) {
    t.field("inputs", &BikeController::inputs)
        .field("wheelColliders", &BikeController::wheelColliders)
        .field("wheelModels", &BikeController::wheelModels)
        .field("handlebars", &BikeController::handlebars)
        .field("crashed", &BikeController::crashed)
        .field("kmh", &BikeController::kmh)
        .field("kmhFactor", &BikeController::kmhFactor)
        .field("mphFactor", &BikeController::mphFactor)
        .field("combineBrakes", &BikeController::combineBrakes)
        .field("preset", &BikeController::preset)
        .field("customSettings", &BikeController::customSettings)
        .field("settings", &BikeController::settings)
        .op("SetCrashed", &BikeController::SetCrashed)
        .op("ResetBike", &BikeController::ResetBike);
}

} // namespace citydrive
