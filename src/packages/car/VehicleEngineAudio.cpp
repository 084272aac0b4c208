/*
 * Turns a car's engine revolutions and throttle into the pitch and volume of a looping sound.
 * Enabling settles which car and which source are used; after that each frame reads the car and
 * writes the source through the same refresh. Without a car both readings count as zero, which
 * leaves the sound at its idle pitch and volume.
 */
#include "packages/car/VehicleEngineAudio.h"

#include "engine/Math.h"
#include "engine/TypeBuilder.h"

#include <algorithm>
#include <cmath>

namespace citydrive {
namespace {
constexpr const char* kEngineClip = "car_engine";
} // namespace

void VehicleEngineAudio::onEnable() {
    if (!target) target = gameObject().getComponentInParent<VehicleController>();
    if (!audioSource) {
        audioSource = getComponent<AudioSource>();
        // A car without a source of its own gets one with the engine loop.
        if (!audioSource) audioSource = gameObject().addComponent<AudioSource>();
    }
    AudioSource* src = audioSource.get();
    if (!src->clip) src->clip = AudioClip::load(kEngineClip);
    src->loop = true;
    // Set before play, so that the loop starts with the car's present pitch and volume.
    refresh();
    if (!src->isPlaying()) src->play();
}

void VehicleEngineAudio::onDisable() {
    if (AudioSource* src = audioSource.get()) src->stop();
}

float VehicleEngineAudio::currentPitch() const {
    const float rpm = target ? target->engineRpm01() : 0.0f;
    return math::lerp(minPitch, maxPitch, rpm);
}

float VehicleEngineAudio::currentVolume() const {
    const float rpm = target ? target->engineRpm01() : 0.0f;
    // Driving backwards has negative throttle; the absolute value makes it as loud as driving
    // forwards.
    const float throttle = target ? math::clamp01(std::abs(target->throttleInput)) : 0.0f;
    const float share = math::clamp01(throttleVolumeShare);
    // With the default fields, half revolutions at full throttle mix to 0.6 * 0.5 + 0.4 * 1 = 0.7,
    // giving a volume of 0.35 + 0.7 * 0.65 = 0.805.
    return math::lerp(idleVolume, maxVolume, (1.0f - share) * rpm + share * throttle);
}

void VehicleEngineAudio::update() { refresh(); }

void VehicleEngineAudio::refresh() {
    AudioSource* src = audioSource.get();
    if (!src) return;
    src->pitch = currentPitch();
    src->volume = currentVolume();
    src->refresh();
}

void VehicleEngineAudio::describe(TypeBuilder<VehicleEngineAudio>& t) {
    t.field("target", &VehicleEngineAudio::target)
        .field("audioSource", &VehicleEngineAudio::audioSource)
        .field("minPitch", &VehicleEngineAudio::minPitch)
        .field("maxPitch", &VehicleEngineAudio::maxPitch)
        .field("idleVolume", &VehicleEngineAudio::idleVolume)
        .field("maxVolume", &VehicleEngineAudio::maxVolume)
        .field("throttleVolumeShare", &VehicleEngineAudio::throttleVolumeShare);
}

} // namespace citydrive
