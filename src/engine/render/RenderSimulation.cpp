#include "engine/render/RenderSimulation.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace citydrive {

void RenderSimulation::ensureRunning() {
    static RenderSimulation instance;
    FrameLoop::addSystem(&instance); // no-op when already there
}

void RenderSimulation::afterLateUpdate(float dt) {
    // Copies: a step never enables or disables components, but stay safe if one does.
    const auto particles = ParticleSystem::all();
    for (ParticleSystem* p : particles) p->simulate(dt);
    const auto trails = TrailRenderer::all();
    for (TrailRenderer* t : trails) t->simulate();
}

} // namespace citydrive
