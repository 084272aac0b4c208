#pragma once
// What a driver hears and feels of a hit: when a collision of the car it is on begins, the
// speed with which the two met along the contact's normal decides. From `softSpeed` up it
// plays `sound` on the car's audio source, louder for harder hits (full at `hardSpeed`); from
// `shakeSpeed` up it shakes the main camera (its CameraShake) as hard as the hit was. The
// ground the car drives on gives no sound: a touch that meets it mostly from below is a
// landing, heard only when it is hard.
#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

namespace citydrive {

class ImpactFeedback : public Component {
public:
    CITYDRIVE_COMPONENT(ImpactFeedback);
    AudioClipPtr sound;
    float softSpeed = 3;  // m/s
    float shakeSpeed = 7;
    float hardSpeed = 18;

    // The speed along the normal of a collision's first contact (m/s, 0 without contacts).
    static float impactSpeed(const Collision& collision);

    static void describe(TypeBuilder<ImpactFeedback>& t);

    void onCollisionEnter(const Collision& collision) override;
};

} // namespace citydrive
