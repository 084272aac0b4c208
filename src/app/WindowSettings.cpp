/*
 * Keeps the three window settings as objects private to the file, passes them to the settings
 * registry, and reads them back together as a plain struct. That struct is a snapshot, so later
 * changes do not show in it.
 */
#include "app/WindowSettings.h"

#include "engine/settings/Settings.h"

namespace citydrive {
namespace {
// The window's size in window units (pixels on most screens), within what a desktop offers.
constexpr int kSmallest = 64, kLargest = 8192;
// The --size flag checks against its own 64 and 8192, so a change to these bounds has to be made
// there too.
Setting<int> windowWidth{"window.width", 1280, "Width of the game's window, and of a screenshot, in pixels",
                         between(kSmallest, kLargest)};
Setting<int> windowHeight{"window.height", 720, "Height of the game's window, and of a screenshot, in pixels",
                          between(kSmallest, kLargest)};
Setting<bool> windowFullscreen{"window.fullscreen", false,
                               "Start in borderless fullscreen (F11 or Alt+Enter toggle it while playing)"};
} // namespace

WindowSettings WindowSettings::current() { return {windowWidth.get(), windowHeight.get(), windowFullscreen.get()}; }

void WindowSettings::declareSettings() {
    Settings::declare(windowWidth);
    Settings::declare(windowHeight);
    Settings::declare(windowFullscreen);
}

} // namespace citydrive
