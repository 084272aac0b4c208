#pragma once
// The game's pause, in one place: game time stops (the time scale goes to 0), and with it the
// car (no physics step runs), every clock and count-up and every routine that waits on game
// time; resuming puts the time scale back as it was. The gameplay screen pauses while its
// pause or settings window is open.
//
// Whatever else must happen when the player pauses (an interstitial ad) hooks it here:
// addHook's function is called with true when the game pauses and false when it resumes.
#include <functional>

namespace citydrive {

class GamePause {
public:
    static bool paused();
    // Each is a no-op when the game already is in that state.
    static void pause();
    static void resume();

    using Hook = std::function<void(bool paused)>;
    // Returns an id for removeHook; hooks run in the order they were added.
    static int addHook(Hook hook);
    static void removeHook(int id);
};

} // namespace citydrive
