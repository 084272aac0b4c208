#include "app/HeadlessDriver.h"

#include <cstdio>
#include <optional>

#include "driver/script/Script.h"
#include "app/ScriptFile.h"
#include "engine/Application.h"
#include "engine/FrameLoop.h"
#include "engine/Log.h"

namespace citydrive {

int runHeadless(const Options& o) {
    std::optional<ScriptRunner> runner;
    if (!loadScriptFile(o, runner)) return 2;
    // Without a script or a frame count the game runs until it quits.
    long frame = 0;
    while (true) {
        if (runner) {
            const auto s = runner->beforeFrame();
            if (s == ScriptRunner::Status::Failed) break;
            if (s == ScriptRunner::Status::Done && !o.frames) break;
        }
        if (o.frames && frame >= *o.frames) break;
        FrameLoop::runFrame(kHeadlessFrameTime);
        ++frame;
        if (Application::quitRequested()) {
            if (runner) runner->afterQuit();
            break;
        }
    }
    if (runner && runner->status() == ScriptRunner::Status::Running && !Application::quitRequested()) {
        // Stopped by --frames before the script's end: that is the caller's choice, not a fault.
    }
    if (runner && runner->status() == ScriptRunner::Status::Failed) {
        std::fprintf(stderr, "citydrive: %s\n", runner->failure().c_str());
        return 1;
    }
    return 0;
}

} // namespace citydrive
