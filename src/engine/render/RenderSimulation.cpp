#include "engine/render/RenderSimulation.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace citydrive {

void ParticleSimulation::ensureRunning() {
    static ParticleSimulation instance;
    FrameLoop::addSystem(&instance); // no-op when already there
}

void ParticleSimulation::afterLateUpdate(float dt) {
    // A copy: a step never enables or disables components, but stay safe if one does.
    const auto particles = ParticleSystem::all();
    for (ParticleSystem* p : particles) p->simulate(dt);
}

void TrailSimulation::ensureRunning() {
    static TrailSimulation instance;
    FrameLoop::addSystem(&instance);
}

void TrailSimulation::afterLateUpdate(float) {
    const auto trails = TrailRenderer::all();
    for (TrailRenderer* t : trails) t->simulate();
}

} // namespace citydrive
