#pragma once
// The engine note of a bike: the audio source's pitch follows the engine revolutions and its
// volume the throttle. The source plays its loop (e.g. "bike_engine") while both are enabled.
#include "engine/Component.h"
#include "engine/audio/AudioSource.h"

namespace citydrive {

class BikeController;

class BikeEngineAudio : public Component {
public:
    CITYDRIVE_COMPONENT(BikeEngineAudio);
    Ref<BikeController> controller;  // empty: the one on the same object
    Ref<AudioSource> audioSource;    // empty: the one on the same object
    float minPitch = 0.7f;
    float maxPitch = 1.9f;
    float idleVolume = 0.35f;
    float fullThrottleVolume = 1;

    static void describe(TypeBuilder<BikeEngineAudio>& t);

protected:
    void awake() override;
    void update() override;
};

} // namespace citydrive
