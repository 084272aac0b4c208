#pragma once
// The on-foot camera rig: its object (the rig) follows the character's feet, turns behind
// the character's heading while it walks (smoothed over `headingSmoothTime`), and its first
// child (the pivot, `height` above the feet, pitched down by `pitch` degrees) holds through its
// own first child (the arm) the camera `distance` behind. Rig, pivot, arm, camera: the camera
// is the first child three times down, as vehicle exit expects.
//
// It never looks through a wall: a sphere of `castRadius` is swept from the pivot back towards
// the camera against `lineOfSightMask` (passing through the character itself), and the camera
// stops in front of the first thing hit, never nearer than `minDistance`.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/Physics.h"

namespace citydrive {

class CharacterFollowCamera : public Component {
public:
    CITYDRIVE_COMPONENT(CharacterFollowCamera);
    Ref<Transform> target;
    float distance = 4.5f;
    float height = 1.6f;
    float pitch = 12;
    float headingSmoothTime = 0.45f;
    float positionSmoothTime = 0.08f;
    float castRadius = 0.25f;
    float minDistance = 0.5f;
    int lineOfSightMask = layers::kDefaultRaycastLayers;

    // Puts the rig at its place behind the target now.
    void snap();
    // How far behind the pivot the camera is after the last step (pulled in by walls).
    float currentDistance() const { return current_; }

    static void describe(TypeBuilder<CharacterFollowCamera>& t);

protected:
    void onEnable() override;
    void lateUpdate() override;

private:
    void place(float dt, bool instant);

    float heading_ = 0;
    float headingVelocity_ = 0;
    float current_ = 0;
    Vec3 lastTargetPosition_{0, 0, 0};
};

} // namespace citydrive
