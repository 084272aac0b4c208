/*
 * Sorts SDL events into state kept here, calls on the effects object, and input passed on. Window
 * and app lifecycle events and the fullscreen key end inside handle; what is left reaches
 * deliverInput. Two separate pause reasons feed one paused() result.
 */
#include "platform/WindowEvents.h"

namespace citydrive {

bool WindowEvents::isFullscreenKey(const SDL_KeyboardEvent& key) {
    const SDL_Keycode k = key.keysym.sym;
    return k == SDLK_F11 || ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT));
}

void WindowEvents::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    effects_.setFullscreen(fullscreen_);
}

// The reference must be one of the two flags paused() reads, since comparing before and after the
// write is what limits setPaused to real changes. Losing focus and then minimising pauses once;
// restoring while still unfocused stays silent, and regaining focus resumes.
void WindowEvents::setPause(bool& reason, bool on) {
    const bool was = paused();
    reason = on;
    if (paused() != was) effects_.setPaused(paused());
}

void WindowEvents::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: closed_ = true; return;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND: setPause(background_, true); return;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND: setPause(background_, false); return;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: effects_.resized(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: setPause(unfocused_, true); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: setPause(unfocused_, false); break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: setPause(background_, true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: setPause(background_, false); break;
        case SDL_WINDOWEVENT_CLOSE: closed_ = true; break;
        default: break;
        }
        return;
    case SDL_KEYDOWN:
        // The toggle is the window's: the game does not see the key.
        if (isFullscreenKey(e.key)) {
            // Repeats are swallowed as well, so holding F11 toggles once.
            if (!e.key.repeat) toggleFullscreen();
            return;
        }
        break;
    default: break;
    }
    effects_.deliverInput(e);
}

} // namespace citydrive
