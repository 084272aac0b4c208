#pragma once
// The root of an interface: its children with RectTransforms are laid out on a reference
// resolution that is scaled to the screen (matching the shorter side's ratio, so the same
// layout works at 800x480 and 2560x1440). Higher sortOrder draws later (on top).
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/RectTransform.h"

namespace citydrive {

class Canvas : public Component {
public:
    CITYDRIVE_COMPONENT(Canvas);
    Vec2 referenceResolution{1280, 720};
    int sortOrder = 0;
    // 0: match width, 1: match height, between: blend (logarithmic, as phones expect).
    float matchWidthOrHeight = 0.5f;

    // Scale from canvas units to screen pixels and the canvas's rectangle in canvas units.
    float scaleFor(const Vec2& screen) const;
    Rect rootRect(const Vec2& screen) const;
    // Screen size last reported by the driver (pixels).
    static Vec2 screenSize();
    static void setScreenSize(const Vec2& pixels);

    static void describe(TypeBuilder<Canvas>& t);
};

} // namespace citydrive
