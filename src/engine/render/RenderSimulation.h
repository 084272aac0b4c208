#pragma once
// Steps particles and trails after the late frame steps, in game time, each in its place of
// the frame systems' order (FrameLoop.h): particles, then trails. Engine-side so that
// headless runs simulate them exactly as windowed ones; each joins the frame loop the first
// time a particle system or trail comes alive.
#include "engine/FrameLoop.h"

namespace citydrive {

class ParticleSimulation : public FrameSystem {
public:
    ParticleSimulation() : FrameSystem(SystemOrder::Particles) {}
    static void ensureRunning();
    void afterLateUpdate(float dt) override;
};

class TrailSimulation : public FrameSystem {
public:
    TrailSimulation() : FrameSystem(SystemOrder::Trails) {}
    static void ensureRunning();
    void afterLateUpdate(float dt) override;
};

} // namespace citydrive
