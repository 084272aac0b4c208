#pragma once
// One frame of the game, in this order:
//   1. input        (the driver has fed device events; Input::beginFrame makes this frame's edges)
//   2. pending starts
//   3. fixed steps  while the accumulator holds 0.02 s of game time:
//                     fixedUpdate of every component, then each system's physics step
//                     (physics, then contact steps)
//   4. pending starts (components switched on during the fixed steps), frame steps (update)
//   5. routine resumption (and delayed invocations)
//   6. late frame steps
//   7. systems' after-late step: animators, tweens, particles, trails
//   8. immediate-mode interface (onGui)
//   9. render (the platform's system, if any)
//  10. end of frame: deferred destroys, scene load activation, save-store commit
#include <memory>
#include <vector>

namespace citydrive {

// A part of the engine or platform that runs at fixed points of the frame.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void fixedStep(float /*dt*/) {}
    virtual void afterLateUpdate(float /*dt*/) {}
    virtual void render() {}
    virtual void endOfFrame() {}
    // The active scene was replaced (at the end of a frame).
    virtual void sceneChanged() {}
};

class FrameLoop {
public:
    // Runs one frame of `realSeconds` of real time (clamped, then scaled by the time scale).
    static void runFrame(float realSeconds);

    static void addSystem(FrameSystem* system);
    static void removeSystem(FrameSystem* system);
    static const std::vector<FrameSystem*>& systems();

    // Fixed steps run so far (whole process).
    static long fixedStepCount();
    static void reset();
};

} // namespace citydrive
