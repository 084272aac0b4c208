#include "platform/FramePacer.h"

namespace citydrive {

double FramePacer::waitAfterFrame(double now, int fps) {
    if (fps <= 0) {
        fps_ = 0;
        return 0;
    }
    const double frame = 1.0 / fps;
    if (fps != fps_) {
        fps_ = fps;
        deadline_ = now;
    }
    deadline_ += frame;
    if (deadline_ < now - frame) {
        // Far behind (a slow frame, the game in the background): count from here.
        deadline_ = now;
        return 0;
    }
    return deadline_ > now ? deadline_ - now : 0;
}

} // namespace citydrive
