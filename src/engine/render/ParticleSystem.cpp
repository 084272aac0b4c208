/*
 * Emits, moves and expires particles for one component. Enabling puts the system on a shared live
 * list and may start it; play and emit add particles at once, while simulate ages the existing
 * ones and then turns elapsed time into new ones. All of them create particles through emitOne,
 * which enforces the cap and draws from the system's own random state, so that state must be
 * seeded before the first particle. Size and colour are not stored but worked out from a
 * particle's age.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/TypeBuilder.h"
#include "engine/render/LiveList.h"
#include "engine/render/RenderSimulation.h"

namespace citydrive {

const std::vector<ParticleSystem*>& ParticleSystem::all() { return LiveList<ParticleSystem>::items(); }

void ParticleSystem::onEnable() {
    LiveList<ParticleSystem>::add(this);
    ParticleSimulation::ensureRunning();
    // wasPlayed_ limits this to the first start: disabling and enabling again neither restarts the
    // clock nor repeats the burst.
    if (playOnAwake && !wasPlayed_) play();
}

void ParticleSystem::onDisable() { LiveList<ParticleSystem>::remove(this); }

void ParticleSystem::play() {
    // Calling play while already playing keeps the random sequence but restarts the clock and
    // fires the burst again. The | 1 matters because a xorshift state of 0 would stay 0 for ever.
    if (!playing_) {
        // One draw from the engine's generator per play keeps the game's own sequence
        // independent of how many particles fly.
        rng_ = static_cast<std::uint64_t>(Random::range(1, 0x7fffffff)) * 0x9E3779B97F4A7C15ull | 1;
        seeded_ = true;
    }
    playing_ = true;
    wasPlayed_ = true;
    playTime_ = 0;
    emitDebt_ = 0;
    for (int i = 0; i < burst; ++i) emitOne();
}

void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::emit(int count) {
    if (!seeded_) {
        // The first puff seeds the system's own sequence, as play() does.
        rng_ = static_cast<std::uint64_t>(Random::range(1, 0x7fffffff)) * 0x9E3779B97F4A7C15ull | 1;
        seeded_ = true;
    }
    for (int i = 0; i < count; ++i) emitOne();
}
void ParticleSystem::clear() { particles_.clear(); }

float ParticleSystem::nextRandom() {
    // xorshift64*: small, fast and the same on every compiler.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return static_cast<float>((rng_ * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1u << 24);
}

void ParticleSystem::emitOne() {
    // Returning before any draw means a full system does not advance its random sequence.
    if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
    Vec3 dir = glm::length(direction) > 1e-6f ? glm::normalize(direction) : Vec3(0, 1, 0);
    // A random direction within the cone around `dir`.
    const float cone = std::clamp(spread, 0.0f, 180.0f) * math::kDeg2Rad;
    // Drawing the cosine evenly, not the angle, spreads directions evenly over the cone's cap. A
    // spread of 60 gives cosines from 0.5 to 1; 180 covers the whole sphere.
    const float cosA = 1 - nextRandom() * (1 - std::cos(cone));
    const float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
    const float phi = nextRandom() * 6.2831853f;
    // The helper must not be nearly parallel to dir, or the cross product below would have almost
    // no length to normalise.
    const Vec3 helper = std::abs(dir.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    const Vec3 u = glm::normalize(glm::cross(dir, helper)), v = glm::cross(dir, u);
    const Vec3 local = dir * cosA + (u * std::cos(phi) + v * std::sin(phi)) * sinA;
    Particle p;
    p.position = transform().position();
    p.velocity = transform().rotation() * local * speed * (0.8f + 0.4f * nextRandom());
    // The floor keeps the division by lifetime in sizeOf and colorOf valid.
    p.lifetime = std::max(0.01f, lifetime * (0.85f + 0.3f * nextRandom()));
    particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    const Vec3 g(0, -9.81f * gravity, 0);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    // Ageing and removal come before the playing_ check so that particles still finish after stop.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    playTime_ += dt;
    if (!looping && playTime_ > duration) {
        playing_ = false;
        return;
    }
    emitDebt_ += std::max(0.0f, emissionRate) * dt;
    // The fraction carries over: at rate 10 and dt 0.25 the debt is 2.5, so two are emitted and
    // 0.5 waits. Debt is paid even when the cap refuses a particle, so no backlog builds up.
    while (emitDebt_ >= 1) {
        emitDebt_ -= 1;
        emitOne();
    }
}

float ParticleSystem::sizeOf(const Particle& p) const {
    return math::lerp(startSize, endSize, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

Color ParticleSystem::colorOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return Color{math::lerp(startColor.r, endColor.r, t), math::lerp(startColor.g, endColor.g, t),
                 math::lerp(startColor.b, endColor.b, t), math::lerp(startColor.a, endColor.a, t)};
}

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& t) {
    t.field("emissionRate", &ParticleSystem::emissionRate)
        .field("burst", &ParticleSystem::burst)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("speed", &ParticleSystem::speed)
        .field("startSize", &ParticleSystem::startSize)
        .field("endSize", &ParticleSystem::endSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("endColor", &ParticleSystem::endColor)
        .field("direction", &ParticleSystem::direction)
        .field("spread", &ParticleSystem::spread)
        .field("gravity", &ParticleSystem::gravity)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("looping", &ParticleSystem::looping)
        .field("duration", &ParticleSystem::duration)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .op("Play", &ParticleSystem::play)
        .op("Stop", &ParticleSystem::stop)
        .op("Clear", &ParticleSystem::clear);
}

} // namespace citydrive
