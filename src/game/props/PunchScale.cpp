#include "game/props/PunchScale.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace citydrive {

void PunchScale::onEnable() {
    startScale = transform().localScale();
    running_ = 0;
}

void PunchScale::onDisable() {
    // Routines end with the object, not with the component: only a hidden object's punches
    // are cut short, and those would leave it shrunk.
    if (running_ > 0 && !gameObject().activeInHierarchy()) {
        transform().setLocalScale(startScale);
        running_ = 0;
    }
}

void PunchScale::startPunchRoutine(float amplitude, float duration) { startRoutine(Punch(amplitude, duration)); }

Routine PunchScale::Punch(float amplitude, float duration) {
    ++running_;
    float counter = 0;
    const float half = duration * 0.5f;
    const Vec3 from = startScale;
    const Vec3 shrunk = startScale * (1 - amplitude);
    Transform& t = transform();
    while (counter < half) {
        counter += Time::deltaTime();
        t.setLocalScale(from + (shrunk - from) * std::min(1.0f, counter / half));
        co_await nextFrame();
    }
    counter = 0;
    while (counter < half) {
        counter += Time::deltaTime();
        t.setLocalScale(shrunk + (from - shrunk) * std::min(1.0f, counter / half));
        co_await nextFrame();
    }
    t.setLocalScale(startScale);
    running_ = std::max(0, running_ - 1);
}

} // namespace citydrive
