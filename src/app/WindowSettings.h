#pragma once
// The window the game opens (and the size of a screenshot): the settings "window.width",
// "window.height" and "window.fullscreen" (settings.json; --size and --fullscreen hold them
// for one run).
namespace citydrive {

struct WindowSettings {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;

    // As the settings hold them now.
    static WindowSettings current();
    // Declares the three settings (the app's registration calls it).
    static void declareSettings();
};

} // namespace citydrive
