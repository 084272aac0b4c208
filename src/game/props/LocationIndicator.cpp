/*
 * Places a two-part screen marker for a world target. start() settles the target once; each
 * fixedUpdate() then projects it, lets inView() decide between the two layouts, and asks
 * edgePlacement() for the pinned position and arrow angle when the target is out of view. Either
 * marker part may be unset.
 */
#include "game/props/LocationIndicator.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"
#include "game/state/SavedKeys.h"

namespace citydrive {

void LocationIndicator::start() {
    Transform* container = TargetToIndicate.get();
    if (gameObject().name() == kCarIndicatorName && container) {
        const int count = static_cast<int>(container->childCount());
        // An empty container gives no target, which fixedUpdate handles as missing. The choice is
        // made only here, so a car selected later is not picked up until start runs again.
        targetTransform = count > 0 ? container->child(static_cast<std::size_t>(SavedProgress::selectedCar(count))) : nullptr;
    } else {
        targetTransform = container;
    }
}

bool LocationIndicator::inView(const Vec3& p, const Vec2& screen, float nearClip, float farClip) {
    return p.x > 0 && p.x < screen.x && p.y > 0 && p.y < screen.y && p.z > nearClip && p.z < farClip;
}

// Example: an 800 x 600 screen, k = 1 and p = (1200, 400, 10) give dx = 800, dy = 100 and m =
// -0.125. The top edge would need nx = 2400, beyond bx = 400, so the result is nx = 400, ny = 50,
// that is (800, 350), with the arrow at about -82.9 degrees.
Vec2 LocationIndicator::edgePlacement(const Vec3& p, const Vec2& screen, float k, float& arrowDegrees) {
    // Single precision throughout, as the rule is written: a target level with the centre on
    // its right gives cos(a) a hair below 0, and the division a huge number clamped to the edge.
    const float cx = screen.x * 0.5f, cy = screen.y * 0.5f;
    float dx = p.x - cx, dy = p.y - cy;
    // A point behind the camera projects mirrored through the centre; without the flip the marker
    // would sit on the opposite side.
    if (p.z < 0) dx = -dx, dy = -dy;
    // The quarter turn is taken off because the arrow points up at rotation 0. It also makes c
    // positive exactly when the target is above the centre, and m equal to -dy / dx.
    const float a = std::atan2(dy, dx) - 1.5707964f;
    const float c = std::cos(a), s = std::sin(a);
    const float m = c / s;
    const float bx = cx * k, by = cy * k;
    float nx, ny;
    if (c > 0) {
        nx = -by / m;
        ny = by;
    } else {
        nx = by / m;
        ny = -by;
    }
    // The line meets the top or bottom edge outside the rectangle, so it is cut at the side edge
    // instead, with ny recomputed to stay on the same line.
    if (nx > bx) {
        nx = bx;
        ny = -bx * m;
    } else if (nx < -bx) {
        nx = -bx;
        ny = bx * m;
    }
    arrowDegrees = a * 57.29578f;
    return Vec2(cx + nx, cy + ny);
}

void LocationIndicator::fixedUpdate() {
    const Transform* target = targetTransform.get();
    if (!target) {
        if (!warnedMissing_) Log::info("Attached to " + gameObject().name());
        warnedMissing_ = true;
        return;
    }
    warnedMissing_ = false;
    const Camera* cam = Camera::main();
    // Without a main camera the marker and isOnScreen keep their last state.
    if (!cam) return;
    const Vec2 screen = Canvas::screenSize();
    const Vec3 p = cam->worldToScreenPoint(target->position() + Vec3(0, kTargetLift, 0), screen);
    isOnScreen = inView(p, screen, cam->nearClipPlane, cam->farClipPlane);
    RectTransform* arrow = UiRotational.get();
    RectTransform* body = UiStational.get();
    if (isOnScreen) {
        // With the default offsets the body stands 100 pixels above the projected point and the
        // arrow 200.
        const Vec2 at = Vec2(p) + Vec2(onScreenPositionOffset);
        if (arrow) {
            arrow->transform().setLocalEulerAngles(Vec3(0, 0, 180));
            UiLayout::placeAt(*arrow, at + Vec2(onScreenPositionOffsetArrow), screen);
        }
        if (body) UiLayout::placeAt(*body, at, screen);
        return;
    }
    // This also covers a target beyond the far clip plane, which is pinned to the edge even if its
    // x and y lie within the screen.
    float degrees = 0;
    const Vec2 at = edgePlacement(p, screen, offScreenPositionOffset, degrees);
    if (body) UiLayout::placeAt(*body, at, screen);
    if (arrow) {
        UiLayout::placeAt(*arrow, at, screen);
        arrow->transform().setEulerAngles(Vec3(0, 0, degrees));
    }
}

void LocationIndicator::describe(TypeBuilder<LocationIndicator>& t) {
    t.field("TargetToIndicate", &LocationIndicator::TargetToIndicate)
        .field("targetTransform", &LocationIndicator::targetTransform)
        .field("offScreenPositionOffset", &LocationIndicator::offScreenPositionOffset)
        .field("onScreenPositionOffset", &LocationIndicator::onScreenPositionOffset)
        .field("onScreenPositionOffsetArrow", &LocationIndicator::onScreenPositionOffsetArrow)
        .field("UiRotational", &LocationIndicator::UiRotational)
        .field("UiStational", &LocationIndicator::UiStational)
        .field("isOnScreen", &LocationIndicator::isOnScreen);
}

} // namespace citydrive
