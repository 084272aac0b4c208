/*
 * Works out signals from the game time alone: time plus a crossing's shift gives a phase within
 * the cycle, and the phase gives the colour. No state is shared between signal heads, so callers
 * agree as long as they pass the same crossing position and time. Each head asks again every
 * update and touches its lamps only when the answer changes.
 */
#include "game/city/TrafficLight.h"

#include <cmath>

#include "engine/Time.h"
#include "engine/TypeBuilder.h"

namespace citydrive {
namespace {
// Lamps glow in their colour when lit and show a dark glass when not.
const Color kRedLit{1, 0.12f, 0.08f, 1}, kAmberLit{1, 0.7f, 0.05f, 1}, kGreenLit{0.15f, 1, 0.35f, 1};
const Color kDark{0, 0, 0, 1};

float phaseOf(const Vec3& crossing, double time) {
    // A fixed shift per crossing from where it stands (the same on every run).
    const double shift = std::fmod(std::abs(crossing.x) * 0.061 + std::abs(crossing.z) * 0.037, TrafficLight::kCycle);
    // A crossing at x = 100, z = -200 has a shift of 13.5 s, so at time 20 the phase is 33.5 - 32
    // = 1.5 s.
    double p = std::fmod(time + shift, static_cast<double>(TrafficLight::kCycle));
    // fmod keeps the sign of its first argument, so a negative time would otherwise give a
    // negative phase.
    if (p < 0) p += TrafficLight::kCycle;
    return static_cast<float>(p);
}
} // namespace

Signal TrafficLight::signalAt(const Vec3& crossing, RoadAxis road, double time) {
    float p = phaseOf(crossing, time);
    // The east-west road runs half a cycle off: at phase 20 it reads 36 - 32 = 4 and is green,
    // while north-south is red.
    if (road == RoadAxis::EastWest) p = std::fmod(p + kCycle / 2, kCycle);
    if (p < kGreen) return Signal::Green;
    if (p < kGreen + kAmber) return Signal::Amber;
    return Signal::Red;
}

float TrafficLight::untilGreen(const Vec3& crossing, RoadAxis road, double time) {
    float p = phaseOf(crossing, time);
    if (road == RoadAxis::EastWest) p = std::fmod(p + kCycle / 2, kCycle);
    // Green starts at phase 0, so the wait is the rest of the cycle: 12 s at phase 20.
    return p < kGreen ? 0.0f : kCycle - p;
}

void TrafficLight::start() { light(signalAt(crossing, axis == 1 ? RoadAxis::EastWest : RoadAxis::NorthSouth, Time::time())); }

void TrafficLight::update() {
    const Signal s = signalAt(crossing, axis == 1 ? RoadAxis::EastWest : RoadAxis::NorthSouth, Time::time());
    if (!lit_ || s != shown_) light(s);
}

void TrafficLight::light(Signal s) {
    shown_ = s;
    lit_ = true;
    if (MeshRenderer* r = red.get()) r->material().emissionColor = s == Signal::Red ? kRedLit : kDark;
    if (MeshRenderer* r = amber.get()) r->material().emissionColor = s == Signal::Amber ? kAmberLit : kDark;
    if (MeshRenderer* r = green.get()) r->material().emissionColor = s == Signal::Green ? kGreenLit : kDark;
}

void TrafficLight::describe(TypeBuilder<TrafficLight>& t) {
    t.field("crossing", &TrafficLight::crossing)
        .field("axis", &TrafficLight::axis)
        .field("red", &TrafficLight::red)
        .field("amber", &TrafficLight::amber)
        .field("green", &TrafficLight::green);
}

} // namespace citydrive
