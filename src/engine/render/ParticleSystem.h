#pragma once
// Billboard particles: emitted from the object at `emissionRate` a second (plus `burst` at
// once on play) along its local `direction` within a cone of `spread` degrees, living
// `lifetime` seconds, growing from `startSize` to `endSize` and fading from `startColor` to
// `endColor`. Simulated after the late frame steps in game time (headless too), with its own
// random sequence seeded from the engine's Random when it starts playing, so seeded runs
// repeat exactly.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace citydrive {

struct Particle {
    Vec3 position{0, 0, 0};
    Vec3 velocity{0, 0, 0};
    float age = 0;
    float lifetime = 1;
};

class ParticleSystem : public Component {
public:
    CITYDRIVE_COMPONENT(ParticleSystem);
    float emissionRate = 10;
    int burst = 0;
    float lifetime = 1;
    float speed = 2;
    float startSize = 0.5f;
    float endSize = 0.5f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    Vec3 direction{0, 1, 0};
    float spread = 25;
    float gravity = 0;       // times 9.81 m/s² downwards
    int maxParticles = 200;
    bool looping = true;
    float duration = 1;      // emitting time of a non-looping system
    bool playOnAwake = true;

    void play();
    void stop();             // stops emitting; live particles fade out
    void clear();
    // `count` particles at once from where the object is now, playing or not (a puff).
    void emit(int count);
    bool isPlaying() const { return playing_; }
    const std::vector<Particle>& particles() const { return particles_; }
    // Size and colour of a particle at its age.
    float sizeOf(const Particle& p) const;
    Color colorOf(const Particle& p) const;

    // One simulation step of `dt` seconds (the engine calls it every frame).
    void simulate(float dt);

    static const std::vector<ParticleSystem*>& all();

    static void describe(TypeBuilder<ParticleSystem>& t);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    float nextRandom();
    void emitOne();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool wasPlayed_ = false;
    bool seeded_ = false;
    float emitDebt_ = 0;
    float playTime_ = 0;
    std::uint64_t rng_ = 0x9E3779B97F4A7C15ull;
};

} // namespace citydrive
