#pragma once
// When a run of the game ends: one rule for the headless and the windowed driver alike.
//   - Before every frame the script, if there is one, runs up to its next wait.
//   - A script that fails ends the run at once (exit status 1, the failure on stderr).
//   - A script that is done ends the run, unless --frames was given: then the run goes on
//     until the frames have run.
//   - --frames N ends the run once N frames have run; a script still going is cut short there
//     (the caller's choice, not a failure), after it has run up to its next wait.
//   - A screenshot without a script or --frames runs one frame.
//   - Without any of these the run goes on until the game quits (or its window is closed).
//   - When the game quits, the script's remaining commands that need no frames still run; one
//     that needs frames fails ("the game has quit").
#include <optional>

#include "driver/script/Script.h"

namespace citydrive {

class StopRule {
public:
    StopRule(ScriptRunner* script, std::optional<long> frames, bool screenshot = false);

    // Whether another frame runs now (the script runs up to its next wait first).
    bool beforeFrame();
    // After a frame (or when the window was closed): whether the run goes on. A game that
    // asked to quit ends it, the script's remaining commands run first.
    bool afterFrame();

    long framesRun() const { return framesRun_; }
    bool scriptFailed() const;
    // The process exit status: 1 when the script failed (saying why on stderr), else
    // `driverStatus`.
    int exitStatus(int driverStatus) const;

private:
    ScriptRunner* script_;
    std::optional<long> frames_;
    long framesRun_ = 0;
    bool ended_ = false;
};

} // namespace citydrive
