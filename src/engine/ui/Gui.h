#pragma once
// Immediate-mode debug interface, called from Component::onGui:
//
//   void onGui() override {
//       if (Gui::button({10, 10, 160, 40}, "Add money")) totalMoney += 1000;
//   }
//
// Rectangles are in screen pixels from the bottom-left. A button returns true in the frame
// after a press and release (mouse or touch) both inside it, or after a scripted click of its
// label. The platform draws this frame's elements on top of everything else.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/RectTransform.h"

namespace citydrive {

struct GuiElement {
    enum class Kind { Box, Label, Button };
    Kind kind = Kind::Box;
    Rect rect;
    std::string text;
    bool hovered = false;
    bool pressed = false;
};

class Gui {
public:
    static bool button(const Rect& rect, std::string_view label);
    static void label(const Rect& rect, std::string_view text);
    static void box(const Rect& rect, std::string_view text = {});

    // Driver side: the pointer (mouse or a touch) in screen pixels; events before a frame
    // are seen by that frame's onGui.
    static void pointerMoved(const Vec2& position);
    static void pointerDown(const Vec2& position);
    static void pointerUp(const Vec2& position);
    // Clicks the next frame's button with this label (scripts, tests).
    static void clickLabel(std::string label);
    // Whether the last frame drew an element under this point (so that the canvas below does
    // not take the press too).
    static bool covers(const Vec2& position);

    // The elements of the current frame, in call order (empty when no onGui drew any).
    static const std::vector<GuiElement>& elements();
    static void reset();
};

} // namespace citydrive
