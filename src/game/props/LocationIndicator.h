#pragma once
// An interface marker following a target in the world, every physics step. The target's
// screen point p is its position raised by 4 units, projected by the main camera (pixels from
// the bottom-left, z the depth in front of the camera); it is in view when, strictly,
// 0 < x < width, 0 < y < height and near clip < z < far clip.
//   In view: the body (UiStational) stands at p + onScreenPositionOffset and the arrow
//   (UiRotational) at that plus onScreenPositionOffsetArrow, turned to (0, 0, 180): pointing
//   down at the target.
//   Out of view: both are pinned to the edge of a rectangle of offScreenPositionOffset times
//   half the screen around its centre, on the line from the centre towards the target (behind
//   the camera the offsets from the centre are negated first), and the arrow is turned along
//   that line (an arrow drawn pointing up at rotation 0 then points at the target).
//
// The target is chosen when the scene starts: TargetToIndicate itself, or for an indicator
// whose object is named exactly "ScreenIndicatorCar" the child of TargetToIndicate at the
// saved "CarSelected" index (car 0 for an index outside the container, as every reader of
// the key falls back). Without a target the step is skipped, and "Attached to " with the
// indicator's name is logged once each time the target goes missing.
#include "engine/Component.h"
#include "engine/ui/RectTransform.h"

namespace citydrive {

class LocationIndicator : public Component {
public:
    CITYDRIVE_COMPONENT(LocationIndicator);
    Ref<Transform> TargetToIndicate;
    Ref<Transform> targetTransform;
    float offScreenPositionOffset = 1;
    Vec3 onScreenPositionOffset{0, 100, 0};
    Vec3 onScreenPositionOffsetArrow{0, 100, 0};
    Ref<RectTransform> UiRotational;
    Ref<RectTransform> UiStational;
    bool isOnScreen = false;

    static constexpr const char* kCarIndicatorName = "ScreenIndicatorCar";
    static constexpr float kTargetLift = 4;

    // The in-view test of a screen point against a screen and the main camera's clip planes.
    static bool inView(const Vec3& screenPoint, const Vec2& screen, float nearClip, float farClip);
    // Where an out-of-view point is pinned (pixels) and the arrow's turn (degrees).
    static Vec2 edgePlacement(const Vec3& screenPoint, const Vec2& screen, float k, float& arrowDegrees);

    static void describe(TypeBuilder<LocationIndicator>& t);

protected:
    void start() override;
    void fixedUpdate() override;

private:
    bool warnedMissing_ = false;
};

} // namespace citydrive
