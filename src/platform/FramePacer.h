#pragma once
// Holds the game's target frame rate in a window: after each frame, how long to wait so that
// frames start one frame time apart. The deadlines are absolute, so waits that the system
// rounds to whole milliseconds do not add up to a faster rate; a frame that ran over by more
// than a frame time starts the count afresh instead of rushing the next frames to catch up.
namespace citydrive {

class FramePacer {
public:
    // Seconds to wait after a frame that ended at `now` (seconds on any steady clock) to hold
    // `fps` frames a second; 0 when fps is not positive (no target: vsync or as fast as can be).
    double waitAfterFrame(double now, int fps);

private:
    double deadline_ = 0;
    int fps_ = 0;
};

} // namespace citydrive
