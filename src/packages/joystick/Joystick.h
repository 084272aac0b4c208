#pragma once
// A fixed on-screen joystick: a round interface element (it needs a RectTransform) that a
// finger or the left mouse button presses. While pressed, the handle (`handle`, an element
// below it) follows the pointer within `handleRange` radii of the centre, and the value is the
// pointer's offset from the centre over the radius, limited to length 1 and zero inside
// `deadZone`; letting go (or hiding the joystick) puts the handle back and the value to zero.
// Horizontal() is -1 (left) .. +1 (right), Vertical() -1 (down) .. +1 (up).
//
// With `horizontalAxis` / `verticalAxis` named, the joystick holds those named axes of the
// touch-input package at its values while pressed, so that whatever reads "Horizontal" and
// "Vertical" (the arrow keys, WASD and a gamepad's left stick feed the same axes) is moved by
// it too. Press and release are told to derived classes (onPointerDown / onPointerUp).
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace citydrive {

class RectTransform;

class Joystick : public Component {
public:
    CITYDRIVE_COMPONENT(Joystick);
    float handleRange = 1;
    float deadZone = 0;
    Ref<RectTransform> handle;
    std::string horizontalAxis;
    std::string verticalAxis;

    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    Vec2 Direction() const { return input_; }
    bool pressed() const { return pressed_; }

    static void describe(TypeBuilder<Joystick>& t);

protected:
    void onDisable() override;
    void update() override;

    virtual void onPointerDown() {}
    virtual void onPointerUp() {}

private:
    // The pointer that presses it now (screen pixels), if any: the finger that went down on
    // it, or the held left mouse button.
    bool pointer(Vec2& at);
    void release();
    void holdAxes();

    bool pressed_ = false;
    int finger_ = -1;  // -1: the mouse
    Vec2 input_{0, 0};
};

} // namespace citydrive
