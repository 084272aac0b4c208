#pragma once
// One frame of the game, in this order:
//   1. input        (the driver has fed device events; Input::beginFrame makes this frame's edges)
//   2. main-thread deliveries: results of work done off the frame (HTTP replies, ad-service
//                   events, file loads) posted since the last frame reach the components that
//                   asked for them, in the order posted; those whose requester is gone are
//                   dropped (MainThreadQueue.h)
//   3. pending starts
//   4. fixed steps  while the accumulator holds 0.02 s of game time:
//                     fixedUpdate of every component, then each system's physics step
//                     (physics, then contact steps)
//   5. pending starts (components switched on during the fixed steps), frame steps (update)
//   6. routine resumption (and delayed invocations)
//   7. late frame steps
//   8. systems' after-late step, in their order (below): animators, tweens, path followers,
//      dents, particles, trails, skid marks
//   9. immediate-mode interface (onGui)
//  10. render (the platform's system, if any)
//  11. end of frame: deferred destroys, scene load activation, save-store commit
//
// Systems run in the order of their SystemOrder in every phase (fixed step, after-late step,
// render, end of frame, scene change), whatever order they joined the loop in (most join when
// the first component they step comes alive). Systems of one order run in the order they
// joined; the gaps between the orders leave room for new systems.
#include <memory>
#include <vector>

namespace citydrive {

enum class SystemOrder : int {
    Physics = 100,       // fixed step: bodies and wheels, then contact steps
    Animators = 200,     // poses, animation events and root motion of this frame
    Tweens = 300,        // values eased over time (interface fills), after the poses
    PathFollowers = 400, // objects moved along paths
    Dents = 500,         // meshes bent by this frame's hits, once everything has moved
    Particles = 600,     // emitted from where their objects now are
    Trails = 700,        // laid behind where their objects now are
    SkidMarks = 800,     // laid from the wheels' final positions
    Render = 1000,       // the platform's drawing of the finished frame
};

// A part of the engine or platform that runs at fixed points of the frame.
class FrameSystem {
public:
    explicit FrameSystem(SystemOrder order) : order_(order) {}
    virtual ~FrameSystem() = default;
    SystemOrder order() const { return order_; }
    virtual void fixedStep(float /*dt*/) {}
    virtual void afterLateUpdate(float /*dt*/) {}
    virtual void render() {}
    virtual void endOfFrame() {}
    // The active scene was replaced (at the end of a frame).
    virtual void sceneChanged() {}

private:
    SystemOrder order_;
};

class FrameLoop {
public:
    // Runs one frame of `realSeconds` of real time (clamped, then scaled by the time scale).
    static void runFrame(float realSeconds);

    // Joins a system in its place by order (once: adding it again changes nothing).
    static void addSystem(FrameSystem* system);
    static void removeSystem(FrameSystem* system);
    // In the order they run.
    static const std::vector<FrameSystem*>& systems();

    // Fixed steps run so far (whole process).
    static long fixedStepCount();
    static void reset();
};

} // namespace citydrive
