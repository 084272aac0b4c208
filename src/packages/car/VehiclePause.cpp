/*
 * Stops a body in place and later gives it back its motion. The key only flips the request in
 * pause; the physics step compares that with m_pausedState and runs one transition when they
 * differ. Two flips between steps therefore cancel out.
 */
#include "packages/car/VehiclePause.h"

#include "engine/GameObject.h"
#include "engine/TypeBuilder.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "packages/car/VehicleController.h"
#include "packages/input/TouchInput.h"

namespace citydrive {

void VehiclePause::onEnable() {
    body_ = getComponent<Rigidbody>();
    vehicle_ = getComponent<VehicleController>();
}

void VehiclePause::update() {
    if (TouchInput::getKeyDown(key)) togglePause();
}

void VehiclePause::fixedUpdate() {
    if (pause && !m_pausedState) {
        enterPause();
    } else if (!pause && m_pausedState) {
        leavePause();
    }
}

void VehiclePause::enterPause() {
    Rigidbody* rb = body_.get();
    // m_pausedState stays false here, so the next step tries again while pause is set.
    if (!rb) return;
    // Both velocities are read while the body is still dynamic, before the switch to kinematic can
    // affect them.
    m_velocity = rb->velocity();
    m_angularVelocity = rb->angularVelocity();
    m_pausedState = true;
    rb->setKinematic(true);
    onPauseEntered();
    if (VehicleController* car = vehicle_.get()) {
        car->setEnabled(false);
        for (WheelCollider* w : gameObject().getComponentsInChildren<WheelCollider>(true)) w->setEnabled(false);
    }
}

void VehiclePause::leavePause() {
    Rigidbody* rb = body_.get();
    if (!rb) return;
    rb->setKinematic(false);
    onPauseLeft();
    if (VehicleController* car = vehicle_.get()) {
        for (WheelCollider* w : gameObject().getComponentsInChildren<WheelCollider>(true)) w->setEnabled(true);
        car->setEnabled(true);
    }
    // VelocityChange ignores the mass, so the saved values go in unscaled. The body has to be
    // non-kinematic by now for them to act.
    rb->addForce(m_velocity, ForceMode::VelocityChange);
    rb->addTorque(m_angularVelocity, ForceMode::VelocityChange);
    m_pausedState = false;
}

void VehiclePause::describe(TypeBuilder<VehiclePause>& t) {
    t.field("pause", &VehiclePause::pause)
        .field("key", &VehiclePause::key)
        .field("m_pausedState", &VehiclePause::m_pausedState)
        .field("m_velocity", &VehiclePause::m_velocity)
        .field("m_angularVelocity", &VehiclePause::m_angularVelocity)
        .op("TogglePause", &VehiclePause::togglePause);
}

} // namespace citydrive
