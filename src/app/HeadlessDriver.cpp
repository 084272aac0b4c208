/*
 * Runs the frame loop with one constant frame time, asking a StopRule before and after each frame
 * whether to go on.
 */
#include "app/HeadlessDriver.h"

#include "app/StopRule.h"
#include "engine/FrameLoop.h"

namespace citydrive {

int runHeadless(const Options& o, ScriptRunner* script) {
    StopRule rule(script, o.frames);
    while (rule.beforeFrame()) {
        FrameLoop::runFrame(kHeadlessFrameTime);
        if (!rule.afterFrame()) break;
    }
    return rule.exitStatus(0);
}

} // namespace citydrive
