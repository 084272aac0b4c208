/*
 * Drives a material's red emission from the game clock, borrowing the triangle wave of
 * LightFlashing and bending it through the sRGB curve. start() looks up the renderer once and
 * update() does nothing without it.
 */
#include "game/props/EmisiionFlash.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/TypeBuilder.h"
#include "game/props/LightFlashing.h"

namespace citydrive {

float EmisiionFlash::linearToGamma(float v) {
    if (v <= 0) return 0;
    if (v <= 0.0031308f) return 12.92f * v;
    return 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
}

void EmisiionFlash::start() {
    renderer_ = getComponent<MeshRenderer>();
    if (!renderer_) Log::warning("EmisiionFlash on " + gameObject().path() + ": no material to pulse");
}

void EmisiionFlash::update() {
    MeshRenderer* r = renderer_.get();
    if (!r) return;
    // The wave peaks at its length, 0.5, so p tops out near 0.735 rather than 1; at 0.25 s it is
    // about 0.537.
    const float p = linearToGamma(LightFlashing::PingPong(static_cast<float>(Time::time()), 0.5f));
    r->material().setColor("_EmissionColor", Color{p, 0, 0, p});
}

void EmisiionFlash::describe(TypeBuilder<EmisiionFlash>&) {}

} // namespace citydrive
