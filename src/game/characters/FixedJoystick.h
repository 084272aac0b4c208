#pragma once
// The game's fixed joystick: the package's joystick that writes "Down" to the log when it is
// pressed and "Up" when it is let go, with an animator reference the scene may set (not read)
// and `run`, one value shared by every fixed joystick (nothing sets it yet, so the animator's
// "run" that the joystick mover copies from it stays false).
#include "engine/ProcessValue.h"
#include "engine/animation/Animator.h"
#include "packages/joystick/Joystick.h"

namespace citydrive {

class FixedJoystick : public Joystick {
public:
    CITYDRIVE_COMPONENT(FixedJoystick);
    Ref<Animator> playerAnimator;
    static inline ProcessValue<bool> run{false};

    static void describe(TypeBuilder<FixedJoystick>& t);

protected:
    void onPointerDown() override;
    void onPointerUp() override;
};

} // namespace citydrive
