/*
 * Computes an intensity from the game clock and passes it to a light and its glow. start() finds
 * both and picks the driver: update() each frame in smooth mode, or the stepEvery coroutine in
 * stepped mode. Both end in setIntensity, which records the value, sets the light and then tints
 * the glow.
 */
#include "game/props/LightFlashing.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/TypeBuilder.h"

namespace citydrive {

float LightFlashing::PingPong(float x, float length) {
    if (!(length > 0) || !std::isfinite(x)) return 0;
    const float period = 2 * length;
    // floor rather than a plain remainder keeps r at 0 or above for negative x as well. With
    // length 10, x = 12 gives r = 12 and a result of 10 - 2 = 8.
    float r = x - std::floor(x / period) * period;
    // Rounding can leave r a hair outside the period, which would make the result slightly
    // negative.
    r = std::clamp(r, 0.0f, period);
    return length - std::abs(r - length);
}

void LightFlashing::start() {
    light_ = getComponent<Light>();
    glowRenderer_ = glowGO ? glowGO->getComponent<MeshRenderer>() : nullptr;
    if (light_ && !glowRenderer_)
        Log::warning("LightFlashing on " + gameObject().path() + ": the glow object has no material; only the light flashes");
    if (useSmooth || !light_) return;
    // Stepped mode takes the glow's own tint, so that later steps change only its alpha; smooth
    // mode keeps the colour field as set.
    if (MeshRenderer* g = glowRenderer_.get()) color = g->material().getColor("_TintColor");
    // The interval is passed by value, so changing time later alters the wave's speed in
    // SteppedUpdate but not the wait between steps.
    if (time > 0) startRoutine(stepEvery(time));
}

Routine LightFlashing::stepEvery(float seconds) {
    for (;;) {
        co_await waitSeconds(seconds);
        SteppedUpdate();
    }
}

void LightFlashing::update() {
    if (useSmooth && light_) SmoothUpdate();
}

void LightFlashing::SmoothUpdate() {
    setIntensity(PingPong(static_cast<float>(Time::time()) * smoothTime, maxIntensity - minIntensity) + minIntensity);
}

void LightFlashing::SteppedUpdate() {
    setIntensity(PingPong(static_cast<float>(Time::time()) * time, maxIntensity - minIntensity) + minIntensity);
}

void LightFlashing::setIntensity(float v) {
    m_lightAmount = v;
    if (Light* l = light_.get()) l->intensity = v;
    GlowUpdate(v);
}

void LightFlashing::GlowUpdate(float v) {
    const float range = maxIntensity - minIntensity;
    // Measured from zero, not from minIntensity: with the defaults v = 5 gives 5 / 10 = 0.5 and an
    // alpha of 0.1 + 0.5 * 0.9 = 0.55. It is updated even when the glow is not.
    m_percent = range > 0 ? std::abs(v) / range : 0.0f;
    if (v < 0) return;
    color.a = minTint + m_percent * (maxTint - minTint);
    if (MeshRenderer* g = glowRenderer_.get()) g->material().setColor("_TintColor", color);
}

void LightFlashing::describe(TypeBuilder<LightFlashing>& t) {
    t.field("time", &LightFlashing::time)
        .field("minIntensity", &LightFlashing::minIntensity)
        .field("maxIntensity", &LightFlashing::maxIntensity)
        .field("minTint", &LightFlashing::minTint)
        .field("maxTint", &LightFlashing::maxTint)
        .field("useSmooth", &LightFlashing::useSmooth)
        .field("smoothTime", &LightFlashing::smoothTime)
        .field("m_lightAmount", &LightFlashing::m_lightAmount)
        .field("m_percent", &LightFlashing::m_percent)
        .field("glowGO", &LightFlashing::glowGO)
        .field("color", &LightFlashing::color)
        .op("SmoothUpdate", &LightFlashing::SmoothUpdate)
        .op("SteppedUpdate", &LightFlashing::SteppedUpdate);
}

} // namespace citydrive
