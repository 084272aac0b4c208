#pragma once
// The simpler on-foot mover: two fixed joysticks move and turn the character directly, each
// value turned so that pushing up always goes away from the main camera. The move is 0.09
// world units a frame (not scaled by the frame time); the character faces its own position
// plus the look direction. The animator's "run" follows FixedJoystick::run.
#include "engine/Component.h"
#include "engine/Math.h"

namespace citydrive {

class FixedJoystick;

class CorvanPlayerMovement : public Component {
public:
    CITYDRIVE_COMPONENT(CorvanPlayerMovement);
    Ref<FixedJoystick> moveJoystick;
    Ref<FixedJoystick> lookJoystick;

    static constexpr float kStep = 0.09f;
    static constexpr float kLookDistance = 50;

    // v turned by `angle` degrees counter-clockwise.
    static Vec2 RotateVector(const Vec2& v, float angle);
    // A joystick value turned to the camera's view of the character (zero stays zero).
    Vec2 cameraConversion(const Vec2& stick) const;

    static void describe(TypeBuilder<CorvanPlayerMovement>& t);

protected:
    void update() override;
};

} // namespace citydrive
