#pragma once
// The chase camera of the motorbike and the bicycle. Every frame its heading moves towards
// the bike's heading plus `Angle` (smoothed over `smooth` seconds, state in `yVelocity`), it
// looks down at the fixed pitch `Angle`, and it sits `distance` behind the pivot `height`
// above the bike along its own backward direction, nearer when a ray from the pivot meets
// something of `lineOfSightMask` first (no layers: always the full distance).
#include "engine/Component.h"

namespace citydrive {

class BikeCamera : public Component {
public:
    CITYDRIVE_COMPONENT(BikeCamera);
    Ref<GameObject> target;
    Ref<GameObject> BikerMan;
    float smooth = 0.3f;
    float distance = 5.0f;
    float height = 1.0f;
    float Angle = 20.0f;
    float yVelocity = 0;
    float xVelocity = 0;
    int lineOfSightMask = 0;

    static void describe(TypeBuilder<BikeCamera>& t);

protected:
    void lateUpdate() override;
};

// Unity-style smoothed angle step (degrees), critically damped, with its velocity kept.
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt);

} // namespace citydrive
