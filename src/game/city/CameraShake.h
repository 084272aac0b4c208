#pragma once
// A short shake of the camera it is on, for hard hits: shake(strength 0..1) starts a tremble of
// up to `amplitude` metres that dies away over `duration` seconds of game time. It moves the
// camera after the follow camera placed it (its late step runs after the follow's, being added
// after it), so the follow camera's own placing is never disturbed. A stronger shake replaces
// a weaker one in progress; a weaker one leaves it.
#include "engine/Component.h"

namespace citydrive {

class CameraShake : public Component {
public:
    CITYDRIVE_COMPONENT(CameraShake);
    float amplitude = 0.25f;
    float duration = 0.45f;
    float frequency = 22; // trembles a second

    void shake(float strength);
    // The offset this frame (0 when still).
    float current() const { return strength_ * falloff(); }

    static void describe(TypeBuilder<CameraShake>& t);

protected:
    void lateUpdate() override;

private:
    float falloff() const;
    float strength_ = 0;
    float age_ = 0;
};

} // namespace citydrive
