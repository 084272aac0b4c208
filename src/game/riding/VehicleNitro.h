#pragma once
// A key-driven boost for the rigid body of its object. In `Acceleration` mode it pushes the
// body forwards at `value` m/s^2 every physics step while the key is held; in `Impulse` mode it
// gives one kick of `value` m/s forwards per key press. No push or kick at or above
// `maxVelocity` m/s, but the effect object shows and the sound plays from press to release
// either way.
#include "engine/Component.h"
#include "engine/KeyCode.h"
#include "engine/audio/AudioSource.h"

namespace citydrive {

class Rigidbody;

class VehicleNitro : public Component {
public:
    CITYDRIVE_COMPONENT(VehicleNitro);
    enum class Mode { Acceleration = 0, Impulse = 1 };
    Mode mode = Mode::Acceleration;
    float value = 10;
    float maxVelocity = 50;
    KeyCode key = KeyCode::N;
    Ref<GameObject> nitro;
    Ref<AudioSource> nitroAudioSource;
    AudioClipPtr audioClip;
    Ref<AudioSource> boostAudioSource; // kept for scenes; not used
    AudioClipPtr audioClipBoost;       // kept for scenes; not used
    Ref<Rigidbody> m_rigidbody;

    static void describe(TypeBuilder<VehicleNitro>& t);

protected:
    void onEnable() override;
    void update() override;
    void fixedUpdate() override;

private:
    bool belowMax() const;
};

} // namespace citydrive
