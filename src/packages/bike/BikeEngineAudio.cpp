/*
 * Turns the riding state of a bike into sound every frame: the controller's 0 to 1 revolutions
 * slide the pitch, the size of the throttle slides the volume, and the loop is started if it is
 * not playing. References left empty are looked up once, on waking.
 */
#include "packages/bike/BikeEngineAudio.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/TypeBuilder.h"
#include "packages/bike/BikeController.h"

namespace citydrive {

void BikeEngineAudio::awake() {
    if (!controller) controller = getComponent<BikeController>();
    if (!audioSource) audioSource = getComponent<AudioSource>();
}

void BikeEngineAudio::update() {
    BikeController* bike = controller.get();
    AudioSource* source = audioSource.get();
    if (!bike || !source || !source->isActiveAndEnabled()) return;
    source->pitch = math::lerp(minPitch, maxPitch, bike->engineRpm01());
    // The absolute value makes a negative throttle as loud as a positive one: -0.5 gives 0.675
    // with the default volumes.
    source->volume = math::lerp(idleVolume, fullThrottleVolume, std::abs(bike->throttle()));
    if (!source->isPlaying()) source->play();
    else source->refresh();
}

void BikeEngineAudio::describe(TypeBuilder<BikeEngineAudio>& t) {
    t.field("controller", &BikeEngineAudio::controller)
        .field("audioSource", &BikeEngineAudio::audioSource)
        .field("minPitch", &BikeEngineAudio::minPitch)
        .field("maxPitch", &BikeEngineAudio::maxPitch)
        .field("idleVolume", &BikeEngineAudio::idleVolume)
        .field("fullThrottleVolume", &BikeEngineAudio::fullThrottleVolume);
}

} // namespace citydrive
