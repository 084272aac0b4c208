/*
 * Draws a button through Gui and, when that reports a press, counts it and logs the label before
 * invoking onClick.
 */
#include "engine/ui/DebugButton.h"

#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gui.h"

namespace citydrive {

Rect DebugButton::screenRect(const Vec2& screen) const {
    // The anchor is a fraction of the screen, the position an offset: 0.5 * 800 + 10 gives x =
    // 410.
    return Rect{anchor.x * screen.x + position.x, anchor.y * screen.y + position.y, size.x, size.y};
}

void DebugButton::onGui() {
    if (!Gui::button(screenRect(Canvas::screenSize()), label)) return;
    ++clicks_;
    Log::info("Debug button: " + label);
    onClick.invoke();
}

} // namespace citydrive
