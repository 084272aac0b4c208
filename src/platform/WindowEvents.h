#pragma once
// What the window's own events do to the game: the close button quits; resizing re-reads the
// drawable size; F11 and Alt+Enter toggle borderless fullscreen; losing focus, being minimised
// or sent to the background pauses the game (no game time, sound paused, held input let go)
// until it is back in front and focused. Every other event is input for the game.
#include <SDL.h>

namespace citydrive {

class WindowEvents {
public:
    // How the window carries the decisions out.
    class Effects {
    public:
        virtual ~Effects() = default;
        virtual void setPaused(bool paused) = 0;
        virtual void setFullscreen(bool on) = 0;
        virtual void resized() = 0;
        virtual void deliverInput(const SDL_Event& e) = 0;
    };

    WindowEvents(Effects& effects, bool fullscreen) : effects_(effects), fullscreen_(fullscreen) {}

    void handle(const SDL_Event& e);
    void toggleFullscreen();
    // The window was made in this state (no effect is applied).
    void setFullscreenState(bool on) { fullscreen_ = on; }

    bool paused() const { return unfocused_ || background_; }
    bool fullscreen() const { return fullscreen_; }
    bool closed() const { return closed_; }

    // Whether a key press is the fullscreen toggle (F11, or Enter with Alt held).
    static bool isFullscreenKey(const SDL_KeyboardEvent& key);

private:
    void setPause(bool& reason, bool on);

    Effects& effects_;
    bool fullscreen_ = false;
    bool unfocused_ = false;
    bool background_ = false;
    bool closed_ = false;
};

} // namespace citydrive
