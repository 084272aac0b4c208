/*
 * Turns the circling of one pointer about the element's centre into a wheel angle and an axis
 * value. Each frame it drops a holder that has gone, looks for a new grab, then adds the pointer's
 * turn or winds the angle back, and last passes the angle to the picture and the axis. The angle
 * is accumulated from small changes, so the wheel follows the turn and not the pointer's absolute
 * direction.
 */
#include "packages/input/OnScreenSteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace citydrive {
namespace {
constexpr float kDegrees = 57.29577951f;

// The pointer's angle about the centre, degrees clockwise from straight up.
float pointerAngle(const Vec2& centre, const Vec2& p) { return std::atan2(p.x - centre.x, p.y - centre.y) * kDegrees; }

// The same turn as `d` within -180..180.
float wrap(float d) {
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    return d;
}
} // namespace

void OnScreenSteeringWheel::describe(TypeBuilder<OnScreenSteeringWheel>& t) {
    using W = OnScreenSteeringWheel;
    t.field("axis", &W::axis)
        .field("maxAngle", &W::maxAngle)
        .field("returnSpeed", &W::returnSpeed)
        .field("wheel", &W::wheel);
}

bool OnScreenSteeringWheel::holderPosition(Vec2& at) const {
    if (holder_ == kMouse) {
        if (!Input::getKey(KeyCode::Mouse0)) return false;
        at = Input::mousePosition();
        return true;
    }
    for (const Touch& t : Input::touches())
        if (t.fingerId == holder_ && t.phase != TouchPhase::Ended) {
            at = t.position;
            return true;
        }
    return false;
}

void OnScreenSteeringWheel::update() {
    const auto* rt = gameObject().getComponent<RectTransform>();
    if (!rt) return;
    const Rect r = UiLayout::screenRect(*rt, Canvas::screenSize());
    const Vec2 centre = r.center();
    Vec2 p;
    if (holder_ != kNobody && !holderPosition(p)) holder_ = kNobody;
    if (holder_ == kNobody) {
        // A new grab: a press inside the wheel.
        if (Input::getKeyDown(KeyCode::Mouse0) && r.contains(Input::mousePosition())) {
            holder_ = kMouse;
            p = Input::mousePosition();
        } else {
            for (const Touch& t : Input::touches())
                if (t.phase == TouchPhase::Began && r.contains(t.position)) {
                    holder_ = t.fingerId;
                    p = t.position;
                    break;
                }
        }
        // Measuring starts at the grab point, so the wheel does not jump to the pointer, and a
        // wheel caught while winding back goes on from its current angle.
        if (holder_ != kNobody) lastPointerAngle_ = pointerAngle(centre, p);
    }
    const float limit = std::max(1.0f, maxAngle);
    if (holder_ != kNobody) {
        // Near the centre the angle jumps about: the wheel stays as it is there.
        const Vec2 d = p - centre;
        // A squared distance: within 4 screen units of the centre nothing is updated, and the next
        // turn is measured from the last angle taken outside.
        if (d.x * d.x + d.y * d.y > 16) {
            const float now = pointerAngle(centre, p);
            // Going from 170 to -170 degrees differs by -340, which wraps to a turn of 20.
            angle_ = std::clamp(angle_ + wrap(now - lastPointerAngle_), -limit, limit);
            lastPointerAngle_ = now;
        }
    } else if (angle_ != 0) {
        // Unscaled time, so the wheel also winds back while game time is stopped. At 540 degrees a
        // second a frame of 0.02 s takes off 10.8.
        const float back = std::max(0.0f, returnSpeed) * Time::unscaledDeltaTime();
        // The last piece snaps to exactly 0, which apply() needs to let go of the axis.
        angle_ = std::abs(angle_) <= back ? 0.0f : angle_ - std::copysign(back, angle_);
    }
    apply();
}

void OnScreenSteeringWheel::apply() {
    if (Transform* w = wheel.get()) w->setLocalRotation(math::fromEuler(Vec3(0, 0, -angle_)));
    if (axis.empty()) return;
    if (holder_ == kNobody && angle_ == 0) {
        letGoOfAxis();
        return;
    }
    Input::setAxisOverride(axis, angle_ / std::max(1.0f, maxAngle));
    holdsAxis_ = true;
}

void OnScreenSteeringWheel::letGoOfAxis() {
    // The flag keeps an idle wheel from clearing an override that another control set on the same
    // axis.
    if (holdsAxis_ && !axis.empty()) Input::clearAxisOverride(axis);
    holdsAxis_ = false;
}

void OnScreenSteeringWheel::onDisable() {
    holder_ = kNobody;
    angle_ = 0;
    if (Transform* w = wheel.get()) w->setLocalRotation(math::fromEuler(Vec3(0, 0, 0)));
    letGoOfAxis();
}

} // namespace citydrive
