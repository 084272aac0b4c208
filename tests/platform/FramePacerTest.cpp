// The target frame rate in a window, on a simulated clock: frames of any cost start one frame
// time apart, waits rounded down to whole milliseconds (as the system's sleep does) still
// average out to the target, a slow frame is not followed by a rush, and no target means no
// waiting.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/FramePacer.h"

using namespace citydrive;

namespace {

// Runs frames costing `cost` seconds for `seconds` of clock time; returns how many started.
int framesIn(double seconds, int fps, double cost, bool wholeMilliseconds) {
    FramePacer pacer;
    double clock = 0;
    int frames = 0;
    while (clock < seconds) {
        ++frames;
        clock += cost;
        double wait = pacer.waitAfterFrame(clock, fps);
        if (wholeMilliseconds) wait = std::floor(wait * 1000) / 1000;
        clock += wait;
    }
    return frames;
}

TEST(FramePacer, HoldsTheTargetRateWhateverTheFramesCost) {
    struct Case {
        int fps;
        double cost;
        bool wholeMs;
        int frames; // in ten seconds
    } cases[] = {
        {60, 0.002, false, 600},
        {60, 0.002, true, 600},  // 16.67 ms frames slept in whole milliseconds
        {30, 0.010, true, 300},
        {144, 0.001, true, 1440},
        {30, 0.050, true, 200},  // frames slower than the target: as fast as they go
    };
    for (const Case& c : cases)
        EXPECT_NEAR(framesIn(10, c.fps, c.cost, c.wholeMs), c.frames, 2)
            << c.fps << " fps, frames of " << c.cost * 1000 << " ms" << (c.wholeMs ? ", whole-ms sleeps" : "");
}

TEST(FramePacer, ASlowFrameIsNotFollowedByARush) {
    FramePacer pacer;
    double clock = 0;
    pacer.waitAfterFrame(clock, 60);
    clock += 0.5; // half a second stuck (loading, the window dragged)
    EXPECT_EQ(pacer.waitAfterFrame(clock, 60), 0);
    // The next frame waits a full frame time again instead of running back-to-back.
    clock += 0.001;
    EXPECT_NEAR(pacer.waitAfterFrame(clock, 60), 1.0 / 60 - 0.001, 1e-9);
}

TEST(FramePacer, NoTargetMeansNoWaitAndANewTargetCountsFromNow) {
    FramePacer pacer;
    EXPECT_EQ(pacer.waitAfterFrame(1.0, -1), 0);
    EXPECT_EQ(pacer.waitAfterFrame(1.0, 0), 0);
    EXPECT_NEAR(pacer.waitAfterFrame(2.0, 30), 1.0 / 30, 1e-9);
    EXPECT_NEAR(pacer.waitAfterFrame(2.0 + 1.0 / 30, 10), 0.1, 1e-9);
}

} // namespace
