#pragma once
// An object (an aeroplane) flying along a path at a constant speed, facing along it, starting
// over at the path's beginning when it reaches the end: every frame distanceTravelled grows by
// speed times the frame's game time, and the object is placed at the path's point and rotation
// at that distance (the looping rule). It moves in the path followers' place of the frame
// (packages/path/PathFollowers.h); without a path it stays where it is.
#include "engine/Component.h"
#include "packages/path/PathCreator.h"
#include "packages/path/PathFollowers.h"

namespace citydrive {

class PlaneFellower : public Component, public PathFollowing {
public:
    CITYDRIVE_COMPONENT(PlaneFellower);
    Ref<PathCreator> pathCreator;
    float speed = 5;
    float distanceTravelled = 0;

    void followPath(float dt) override;

    static void describe(TypeBuilder<PlaneFellower>& t);

protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace citydrive
