#pragma once
// Places its object (the camera rig) behind and above `target` after physics (late frame
// step), following the target's heading smoothly; with a `lineOfSightMask` it pulls in front
// of walls between the car and the camera. Snaps into place when enabled or retargeted.
// The smoothing works on the camera's offset from the car, so it does not fall behind a fast
// car; it only softens turns, bumps and jumps.
#include "engine/Component.h"
#include "engine/Math.h"

namespace citydrive {

class VehicleCameraFollow : public Component {
public:
    CITYDRIVE_COMPONENT(VehicleCameraFollow);
    Ref<Transform> target;
    float distance = 6;
    float height = 2.2f;
    float lookAtHeight = 1;
    float positionSmoothTime = 0.12f; // seconds to close most of the gap
    float headingSmoothTime = 0.3f;
    // Below this speed (m/s) the camera follows the car's nose; above it, where it goes.
    float velocityHeadingSpeed = 2;
    int lineOfSightMask = 0;

    void setTarget(Transform* t);
    // Jumps to the wanted place at once.
    void snap();

    static void describe(TypeBuilder<VehicleCameraFollow>& t);

protected:
    void onEnable() override;
    void lateUpdate() override;

private:
    float wantedHeading() const;
    void place(float dt, bool instant);

    float heading_ = 0;    // degrees
    Vec3 offset_{0, 0, 0}; // camera position minus target position
    bool placed_ = false;
    Transform* lastTarget_ = nullptr;
};

} // namespace citydrive
