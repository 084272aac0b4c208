#pragma once
// The game in a real window: SDL2 window and OpenGL 3.3 context, the frame loop driven by
// real time, drawing of the scene and interface, audio, input devices, screenshots.
// (No SDL or OpenGL in this header: the app includes it.)
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Image2D.h"
#include "platform/VibrationOutput.h"

namespace citydrive {

struct PlatformOptions {
    int width = 1280;   // window size (window units) or screenshot size (pixels)
    int height = 720;
    bool fullscreen = false; // borderless fullscreen at start (F11 / Alt+Enter toggle it)
    std::optional<std::filesystem::path> screenshot; // for renderScreenshot
    std::string title = "citydrive";
    // Off only for measuring: frames then go as fast as they can be drawn.
    bool vsync = true;
    // Called before every frame; returning false ends the run (a script finished or failed).
    std::function<bool()> beforeFrame;
    // Called after every frame, and once when the window is closed (after Application::quit);
    // returning false ends the run. Without it the run ends when the game asks to quit.
    std::function<bool()> afterFrame;
    // Called with the window's rumble output (the gamepads) once it is open, and with nullptr
    // before it closes.
    std::function<void(VibrationOutput*)> vibration;
};

// Runs the booted game in a window until it quits, the window is closed or beforeFrame
// returns false. Returns 0, or 2 when there is no display or no OpenGL 3.3 (with one line on
// stderr saying how to run headless or under xvfb-run).
int runWindowed(const PlatformOptions& options);

// Runs the booted game at a fixed 1/60 s frame time while beforeFrame and afterFrame return
// true (one frame when there is no beforeFrame), then renders one frame at width x height
// pixels into options.screenshot as a PNG. Returns 0, 1 when the file cannot be written or
// the run was stopped (SIGTERM, SIGINT) before its last frame, 2 without a display.
int renderScreenshot(const PlatformOptions& options);

struct FrameFigures {
    int drawCalls = 0;
    int instances = 0;
    int triangles = 0;
    int objects = 0; // meshes drawn after culling
    int meshUploads = 0; // vertex buffers filled: new meshes, and objects' own copies that changed
};

// One window with its renderers, for the drivers above, benchmarks and tests.
class PlatformSession {
public:
    // nullptr with the reason when there is no display or no suitable OpenGL.
    static std::unique_ptr<PlatformSession> open(const PlatformOptions& options, bool hidden, std::string& error);
    ~PlatformSession();

    // Handles pending window and input events; false once the window was closed.
    bool pumpEvents();
    // Whether the system asked the game to stop (SIGTERM, SIGINT, the desktop session ending),
    // for a run that handles no window events: every other pending event is dropped unhandled.
    bool stopRequested();
    // Whether the game is paused (focus lost or in the background).
    bool paused() const;
    // Whether the window is in borderless fullscreen (F11 / Alt+Enter toggle it).
    bool fullscreen() const;
    // One frame of the game of `dt` seconds, drawn into the window and shown.
    void frame(float dt);
    // Draws the current state (no game step) at a size into a picture.
    bool renderToImage(int width, int height, Image2D& out, std::string& error);
    // Whether frames draw (off while a screenshot's script runs).
    void setDrawing(bool on);
    const FrameFigures& lastFrame() const;
    // The gamepads' motors.
    VibrationOutput& vibration();
    // Drawable size in pixels.
    int drawableWidth() const;
    int drawableHeight() const;

    struct Impl;

private:
    explicit PlatformSession(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace citydrive
