/*
 * Pushes a body forward on a key, in one of two modes, and switches an effect object and a sound
 * with the same key. update() gives the single kick and handles the effects, fixedUpdate() gives
 * the sustained push, and both ask belowMax() first.
 */
#include "game/riding/VehicleNitro.h"

#include "engine/GameObject.h"
#include "engine/TypeBuilder.h"
#include "engine/physics/Rigidbody.h"
#include "packages/input/TouchInput.h"

namespace citydrive {

void VehicleNitro::onEnable() { m_rigidbody = getComponent<Rigidbody>(); }

// False without a body, which is why callers may use m_rigidbody right after it. The speed is
// tested before the push: at 29 with a limit of 30, a kick of 5 can still end at 34.
bool VehicleNitro::belowMax() const {
    const Rigidbody* rb = m_rigidbody.get();
    return rb && glm::length(rb->velocity()) < maxVelocity;
}

void VehicleNitro::update() {
    const bool pressed = TouchInput::getKeyDown(key);
    if (mode == Mode::Impulse && pressed && belowMax())
        m_rigidbody->addForce(m_rigidbody->transform().forward() * value, ForceMode::VelocityChange);
    // The effects follow the key alone, whatever the mode or speed.
    if (pressed) {
        if (GameObject* n = nitro.get()) n->setActive(true);
        if (AudioSource* s = nitroAudioSource.get()) {
            s->clip = audioClip;
            s->play();
        }
    }
    if (TouchInput::getKeyUp(key)) {
        if (GameObject* n = nitro.get()) n->setActive(false);
        if (AudioSource* s = nitroAudioSource.get()) s->stop();
    }
}

void VehicleNitro::fixedUpdate() {
    if (mode != Mode::Acceleration || !TouchInput::getKey(key) || !belowMax()) return;
    // Applied per physics step and independent of mass: a value of 10 over a 0.02 s step adds 0.2
    // to the speed along forward.
    m_rigidbody->addForce(m_rigidbody->transform().forward() * value, ForceMode::Acceleration);
}

void VehicleNitro::describe(TypeBuilder<VehicleNitro>& t) {
    t.field("mode", &VehicleNitro::mode)
        .field("value", &VehicleNitro::value)
        .field("maxVelocity", &VehicleNitro::maxVelocity)
        .field("key", &VehicleNitro::key)
        .field("nitro", &VehicleNitro::nitro)
        .field("nitroAudioSource", &VehicleNitro::nitroAudioSource)
        .field("audioClip", &VehicleNitro::audioClip)
        .field("boostAudioSource", &VehicleNitro::boostAudioSource)
        .field("audioClipBoost", &VehicleNitro::audioClipBoost)
        .field("m_rigidbody", &VehicleNitro::m_rigidbody);
}

} // namespace citydrive
