#pragma once
// Steps every live Animator after the late frame steps (FrameLoop.h), each in its own step
// time (game time, or real time for UnscaledTime animators). It joins the frame loop the first
// time an animator comes alive.
#include "engine/FrameLoop.h"

namespace citydrive {

class AnimationSystem : public FrameSystem {
public:
    AnimationSystem() : FrameSystem(SystemOrder::Animators) {}
    static void ensureRunning();
    void afterLateUpdate(float dt) override;
};

} // namespace citydrive
