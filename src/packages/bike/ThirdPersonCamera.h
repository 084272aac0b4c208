#pragma once
// A chase camera for bikes: it stays `distance` behind and `height` above its target, turning
// with the target's heading (smoothed over `rotationSmoothing` seconds) and easing its position
// (over `positionSmoothing` seconds), and looks at the target raised by `lookAtHeight`.
// SetTarget / LookAt change what it follows (a model, or a follow point on it); it jumps to
// its place when it is switched on and when its target changes.
#include "engine/Component.h"

namespace citydrive {

class ThirdPersonCamera : public Component {
public:
    CITYDRIVE_COMPONENT(ThirdPersonCamera);
    Ref<Transform> target;
    float distance = 5;
    float height = 1.8f;
    float lookAtHeight = 0.9f;
    float positionSmoothing = 0.12f;
    float rotationSmoothing = 0.3f;

    void setTarget(Transform* t);
    void SetTarget(GameObject* object) { setTarget(object ? &object->transform() : nullptr); }
    void LookAt(GameObject* object) { SetTarget(object); }
    // Moves to the place it eases towards, now.
    void snap();

    static void describe(TypeBuilder<ThirdPersonCamera>& t);

protected:
    void onEnable() override;
    void lateUpdate() override;

private:
    Vec3 desiredPosition() const;
    float heading_ = 0;  // degrees
    bool placed_ = false;
};

} // namespace citydrive
