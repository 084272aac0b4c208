#pragma once
// Layout of an interface element inside its parent's rectangle: anchors (fractions of the
// parent), pivot, offset of the pivot from the anchors, and size added to the anchors' span.
// Units are canvas units (the canvas's reference resolution, 1280x720 by default).
#include "engine/Component.h"
#include "engine/Math.h"

namespace citydrive {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0; // bottom-left origin
    bool contains(const Vec2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
public:
    CITYDRIVE_COMPONENT(RectTransform);
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // This element's rectangle given its parent's, in the same units.
    Rect rectIn(const Rect& parent) const;
    // This element's rectangle in canvas units (walks up to the canvas).
    Rect canvasRect() const;

    static void describe(TypeBuilder<RectTransform>& t);
};

} // namespace citydrive
