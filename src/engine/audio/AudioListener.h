#pragma once
// The ears of the game: pausing them silences every sound at once and resuming lets each go
// on from where it was, as a phone does for an app under a full-screen ad. Sounds started while
// paused wait, paused, for the resume. Pauses nest (each pause is given back by one resume).
// The platform's audio output applies it (AudioOutput::setListenerPaused); a device that
// opens later is told at once.
namespace citydrive {

class AudioListener {
public:
    static void pause();
    static void resume(); // a resume without a pause does nothing
    static bool paused();
};

} // namespace citydrive
