#pragma once
// Screen placement of interface elements and hit-testing of buttons, shared by the platform
// (drawing, mouse and touch) and the headless driver.
#include <vector>

#include "engine/Math.h"
#include "engine/ui/RectTransform.h"

namespace citydrive {

class Button;
class Canvas;

class UiLayout {
public:
    // The element's rectangle in screen pixels (bottom-left origin) for a screen size; an
    // empty rect when the object is not under a canvas.
    static Rect screenRect(const RectTransform& rt, const Vec2& screen);
    // Where the element's pivot stands on the screen (pixels, bottom-left origin).
    static Vec2 screenPoint(const RectTransform& rt, const Vec2& screen);
    // Moves the element (its anchored position) so that its pivot stands on a screen point.
    static void placeAt(RectTransform& rt, const Vec2& pixel, const Vec2& screen);
    // How far the element is turned on the screen, degrees anticlockwise: its object's world
    // rotation about the axis out of the screen (interface elements turn about their pivot).
    static float screenTurn(const RectTransform& rt);
    // The topmost live, interactable button under a screen point, or nullptr.
    static Button* hitTest(const Vec2& point, const Vec2& screen);
    // Live canvases in drawing order (sort order, then scene order).
    static std::vector<Canvas*> canvases();
    static Canvas* canvasOf(const Component& c);
    // The angle, in degrees counter-clockwise, by which an element's own picture or text is
    // drawn turned about its rectangle's centre: its transform's local rotation about the
    // screen's normal (Z). Only the drawing turns: the rectangle (layout, hit tests) and the
    // children's placing do not.
    static float drawAngle(const RectTransform& rt);
};

} // namespace citydrive
