/*
 * Keeps the engine's clock in one static record that all the functions read or change. beginFrame
 * advances game and unscaled time once a frame, while beginFixedStep and endFixedStep bracket a
 * physics step, inside which deltaTime and time answer with fixed-step values.
 */
#include "engine/Time.h"

#include <algorithm>
#include <cmath>

namespace citydrive {
namespace {
struct Clock {
    float dt = 0, unscaledDt = 0, scale = 1;
    double time = 0, unscaledTime = 0, levelLoadTime = 0, fixedTime = 0;
    long frames = 0;
    int pauses = 0;
    bool inFixed = false;
};
Clock& clock() {
    static Clock c;
    return c;
}
} // namespace

float Time::deltaTime() { return clock().inFixed ? kFixedStep : clock().dt; }
float Time::unscaledDeltaTime() { return clock().unscaledDt; }
double Time::time() { return clock().inFixed ? clock().fixedTime : clock().time; }
double Time::unscaledTime() { return clock().unscaledTime; }
double Time::timeSinceLevelLoad() { return clock().time - clock().levelLoadTime; }
float Time::timeScale() { return clock().scale; }
// Negative scales become 0, and so does NaN, since std::max returns its first argument when the
// comparison is false.
void Time::setTimeScale(float s) { clock().scale = std::max(0.0f, s); }
void Time::pauseGameTime() { ++clock().pauses; }
void Time::resumeGameTime() {
    if (clock().pauses > 0) --clock().pauses;
}
bool Time::gameTimePaused() { return clock().pauses > 0; }
long Time::frameCount() { return clock().frames; }
bool Time::inFixedStep() { return clock().inFixed; }

void Time::beginFrame(float realSeconds) {
    auto& c = clock();
    // A frame time that is not a number (a broken clock) counts as the longest frame: clamping
    // would let NaN through, and NaN would reach every simulation step.
    c.unscaledDt = std::isnan(realSeconds) ? kMaxFrameTime : std::clamp(realSeconds, 0.0f, kMaxFrameTime);
    // The clamp comes before the scale: a 0.5 s frame at scale 2 gives 1/3 s unscaled and 2/3 s of
    // game time.
    c.dt = c.pauses > 0 ? 0.0f : c.unscaledDt * c.scale;
    c.time += c.dt;
    c.unscaledTime += c.unscaledDt;
    ++c.frames;
}

void Time::beginFixedStep() {
    // Fixed time is its own sum, already advanced when the step's code reads it.
    clock().fixedTime += kFixedStep;
    clock().inFixed = true;
}
void Time::endFixedStep() { clock().inFixed = false; }
void Time::markLevelLoaded() { clock().levelLoadTime = clock().time; }
void Time::reset() { clock() = Clock{}; }

} // namespace citydrive
