/*
 * Maps one pointer's offset from the element's centre to a direction of length 0 to 1, which it
 * holds on up to two named axes. A press has to begin inside the rectangle; from then on the same
 * finger or the mouse is followed until it lets go or the component is disabled. Both ends of a
 * press go through release(), which resets the state before calling the hook.
 */
#include "packages/joystick/Joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace citydrive {

void Joystick::onDisable() { release(); }

// Besides finding the position, this picks the finger to follow at the start of a press; update()
// sets pressed_ afterwards.
bool Joystick::pointer(Vec2& at) {
    if (!Input::getKey(KeyCode::Mouse0) && Input::touches().empty()) return false;
    const auto* rt = gameObject().getComponent<RectTransform>();
    if (!rt) return false;
    const Rect r = UiLayout::screenRect(*rt, Canvas::screenSize());
    if (pressed_) {
        // Once pressed it follows its pointer anywhere on the screen until that lets go.
        if (finger_ < 0) {
            if (!Input::getKey(KeyCode::Mouse0)) return false;
            at = Input::mousePosition();
            return true;
        }
        for (const Touch& t : Input::touches())
            if (t.fingerId == finger_ && t.phase != TouchPhase::Ended) {
                at = t.position;
                return true;
            }
        return false;
    }
    // Touches come before the mouse, so a press reported as both is followed as a finger.
    for (const Touch& t : Input::touches())
        if (t.phase == TouchPhase::Began && r.contains(t.position)) {
            finger_ = t.fingerId;
            at = t.position;
            return true;
        }
    if (Input::getKeyDown(KeyCode::Mouse0) && r.contains(Input::mousePosition())) {
        finger_ = -1;
        at = Input::mousePosition();
        return true;
    }
    return false;
}

void Joystick::update() {
    Vec2 at;
    if (!pointer(at)) {
        if (pressed_) release();
        return;
    }
    const bool wasPressed = pressed_;
    pressed_ = true;
    // Not null here: pointer() succeeds only with a RectTransform.
    const auto* rt = gameObject().getComponent<RectTransform>();
    const Rect r = UiLayout::screenRect(*rt, Canvas::screenSize());
    const float radius = std::max(1.0f, std::min(r.width, r.height) * 0.5f);
    Vec2 v = (at - r.center()) / radius;
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    // On a 300 by 200 rectangle the radius is 100, so a pointer 150 to the right gives 1.5, cut to
    // 1.
    if (len > 1) v /= len;
    // Values past the dead zone are not rescaled: with 0.2, a push of 0.25 reads 0.25. The handle
    // below uses v and so moves inside the dead zone as well.
    input_ = len <= deadZone ? Vec2(0, 0) : v;
    if (RectTransform* h = handle.get()) {
        // The handle moves in canvas units: the joystick's own size over its screen size.
        const Rect cr = rt->canvasRect();
        const float toCanvas = r.width > 0 ? cr.width / r.width : 1.0f;
        // With radius 100, a canvas width of 150 shown over 300 and handleRange 1, a full push
        // moves the handle 50 canvas units.
        h->anchoredPosition = v * radius * handleRange * toCanvas;
    }
    holdAxes();
    // Called last, so the hook finds the input and axes of this press in place.
    if (!wasPressed) onPointerDown();
}

void Joystick::holdAxes() {
    if (!horizontalAxis.empty()) Input::setAxisOverride(horizontalAxis, input_.x);
    if (!verticalAxis.empty()) Input::setAxisOverride(verticalAxis, input_.y);
}

void Joystick::release() {
    // Makes onPointerUp() run once per press, even when the component is disabled after the
    // pointer has let go.
    if (!pressed_) return;
    pressed_ = false;
    finger_ = -1;
    input_ = Vec2(0, 0);
    if (RectTransform* h = handle.get()) h->anchoredPosition = Vec2(0, 0);
    if (!horizontalAxis.empty()) Input::clearAxisOverride(horizontalAxis);
    if (!verticalAxis.empty()) Input::clearAxisOverride(verticalAxis);
    onPointerUp();
}

void Joystick::describe(TypeBuilder<Joystick>& t) {
    t.field("handleRange", &Joystick::handleRange)
        .field("deadZone", &Joystick::deadZone)
        .field("handle", &Joystick::handle)
        .field("horizontalAxis", &Joystick::horizontalAxis)
        .field("verticalAxis", &Joystick::verticalAxis);
}

} // namespace citydrive
