#pragma once
// Everything that travels along a path is moved once a frame, in the path followers' place of
// the frame systems' order (FrameLoop.h): after the late frame steps, so that what follows a
// path ends the frame where the path puts it, before particles and trails are laid behind it.
// A follower joins while it is live (its onEnable) and leaves with its onDisable; the system
// joins the frame loop with the first follower. Game time drives them: with the time scale at
// 0 they stand still.
#include "engine/FrameLoop.h"

namespace citydrive {

class PathFollowing {
public:
    virtual ~PathFollowing() = default;
    // One frame of `dt` seconds of game time.
    virtual void followPath(float dt) = 0;

    static void join(PathFollowing& follower);
    static void leave(PathFollowing& follower);
};

class PathFollowers : public FrameSystem {
public:
    PathFollowers() : FrameSystem(SystemOrder::PathFollowers) {}
    void afterLateUpdate(float dt) override;
};

} // namespace citydrive
