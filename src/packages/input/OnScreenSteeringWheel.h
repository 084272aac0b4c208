#pragma once
// An on-screen steering wheel of the touch-input package: an interface element (it needs a
// RectTransform) that a finger (or the left mouse button) grabs and turns like a wheel. The
// turn, from the grab, follows the pointer's angle about the element's centre, up to
// `maxAngle` degrees either way, and holds the named axis at turn / maxAngle (-1 full left to
// 1 full right). Let go, the wheel turns back to the middle at `returnSpeed` degrees a second
// (the axis with it) and lets go of the axis once it is there. `wheel` is the picture that
// turns with it (drawn turned by its transform's rotation about the screen's normal).
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace citydrive {

class OnScreenSteeringWheel : public Component {
public:
    CITYDRIVE_COMPONENT(OnScreenSteeringWheel);
    std::string axis = "Horizontal";
    float maxAngle = 135;
    float returnSpeed = 540;
    Ref<Transform> wheel;

    // Degrees turned: positive to the right.
    float angle() const { return angle_; }
    bool held() const { return holder_ != kNobody; }

    static void describe(TypeBuilder<OnScreenSteeringWheel>& t);

protected:
    void onDisable() override;
    void update() override;

private:
    static constexpr int kNobody = -2;
    static constexpr int kMouse = -1;
    // Where the pointer that holds the wheel is (false when it is gone).
    bool holderPosition(Vec2& at) const;
    void apply();
    void letGoOfAxis();

    int holder_ = kNobody; // a finger id, kMouse, or kNobody
    float angle_ = 0;
    float lastPointerAngle_ = 0;
    bool holdsAxis_ = false;
};

} // namespace citydrive
