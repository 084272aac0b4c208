/*
 * Turns the start of a collision into a sound and a camera shake. onCollisionEnter() takes the
 * closing speed from impactSpeed(), drops soft touches, then scales both effects by that speed.
 * The shake goes to the main camera's CameraShake, and a missing source, camera or shake component
 * just skips that effect.
 */
#include "game/city/ImpactFeedback.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/TypeBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collision.h"
#include "engine/render/Camera.h"
#include "game/city/CameraShake.h"

namespace citydrive {

float ImpactFeedback::impactSpeed(const Collision& c) {
    if (c.contacts.empty()) return 0;
    const Vec3 n = c.contacts.front().normal;
    const float len = glm::length(n);
    if (len < 1e-6f) return glm::length(c.relativeVelocity);
    return std::abs(glm::dot(c.relativeVelocity, n / len));
}

void ImpactFeedback::onCollisionEnter(const Collision& c) {
    if (c.contacts.empty()) return;
    const float speed = impactSpeed(c);
    // Landing on the road: the normal points up into the car.
    const bool fromBelow = c.contacts.front().normal.y > 0.7f;
    const float soft = fromBelow ? shakeSpeed : softSpeed;
    if (!(speed >= soft)) return;
    // With the defaults 10.5 m/s gives (10.5 - 3) / 15 = 0.5, so a volume of 0.675; the floor of
    // 0.1 keeps equal speeds from dividing by zero.
    const float hardness = std::clamp((speed - softSpeed) / std::max(0.1f, hardSpeed - softSpeed), 0.0f, 1.0f);
    if (sound)
        if (auto* source = getComponent<AudioSource>()) source->playOneShot(sound, 0.35f + 0.65f * hardness);
    // At exactly shakeSpeed the scale would be 0, so it starts from 0.25.
    if (speed >= shakeSpeed)
        if (Camera* cam = Camera::main())
            if (auto* shake = cam->getComponent<CameraShake>())
                shake->shake(std::clamp((speed - shakeSpeed) / std::max(0.1f, hardSpeed - shakeSpeed), 0.25f, 1.0f));
}

void ImpactFeedback::describe(TypeBuilder<ImpactFeedback>& t) {
    t.field("sound", &ImpactFeedback::sound)
        .field("softSpeed", &ImpactFeedback::softSpeed)
        .field("shakeSpeed", &ImpactFeedback::shakeSpeed)
        .field("hardSpeed", &ImpactFeedback::hardSpeed);
}

} // namespace citydrive
