/*
 * Turns a hit into a decaying camera offset: shake() stores a peak in metres and restarts the age,
 * and each lateUpdate() ages it and moves the camera until falloff() reaches 0.
 */
#include "game/city/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TypeBuilder.h"

namespace citydrive {

void CameraShake::shake(float strength) {
    strength = std::clamp(strength, 0.0f, 1.0f);
    // current() is in metres, so it is divided back to the 0..1 scale: halfway through a full
    // shake falloff is 0.25, so 0.2 is ignored and 0.3 takes over.
    if (strength <= current() / std::max(1e-6f, amplitude)) return;
    strength_ = strength * amplitude;
    age_ = 0;
}

float CameraShake::falloff() const {
    if (duration <= 0 || age_ >= duration) return 0;
    const float left = 1 - age_ / duration;
    return left * left;
}

void CameraShake::lateUpdate() {
    if (strength_ <= 0) return;
    age_ += Time::deltaTime();
    const float a = current();
    if (a <= 0) {
        strength_ = 0;
        return;
    }
    // Two sines out of step: a tremble that does not repeat a simple line.
    const float t = age_ * frequency * 6.2831853f;
    const Vec3 offset = transform().right() * (a * std::sin(t)) + transform().up() * (a * 0.7f * std::sin(t * 1.37f + 1.1f));
    // The offset is never taken back, so the camera must be placed afresh each frame or offsets
    // would add up.
    transform().setPosition(transform().position() + offset);
}

void CameraShake::describe(TypeBuilder<CameraShake>& t) {
    t.field("amplitude", &CameraShake::amplitude).field("duration", &CameraShake::duration).field("frequency", &CameraShake::frequency);
}

} // namespace citydrive
