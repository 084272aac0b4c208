#pragma once
// The engine sound: an AudioSource (its own object's when `audioSource` is empty) looping while
// this component is enabled, with pitch from the engine revolutions and volume from the
// revolutions and the throttle.
#include "engine/Component.h"
#include "engine/audio/AudioSource.h"
#include "packages/car/VehicleController.h"

namespace citydrive {

class VehicleEngineAudio : public Component {
public:
    CITYDRIVE_COMPONENT(VehicleEngineAudio);
    Ref<VehicleController> target;
    Ref<AudioSource> audioSource;
    float minPitch = 0.7f;
    float maxPitch = 2.2f;
    float idleVolume = 0.35f;
    float maxVolume = 1.0f;
    // How much of the volume comes from the throttle (the rest from the revolutions).
    float throttleVolumeShare = 0.4f;

    float currentPitch() const;
    float currentVolume() const;

    static void describe(TypeBuilder<VehicleEngineAudio>& t);

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void refresh();
};

} // namespace citydrive
