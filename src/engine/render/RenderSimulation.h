#pragma once
// Steps particles and trails after the late frame steps, in game time. Engine-side so that
// headless runs simulate them exactly as windowed ones; it joins the frame loop the first
// time a particle system or trail comes alive.
#include "engine/FrameLoop.h"

namespace citydrive {

class RenderSimulation : public FrameSystem {
public:
    static void ensureRunning();
    void afterLateUpdate(float dt) override;
};

} // namespace citydrive
