/*
 * Decides frame by frame whether a run goes on. A driver calls beforeFrame and afterFrame in turn
 * and exitStatus at the end; once ended_ is set, both frame calls return false.
 */
#include "app/StopRule.h"

#include <cstdio>

#include "engine/Application.h"

namespace citydrive {

StopRule::StopRule(ScriptRunner* script, std::optional<long> frames, bool screenshot)
    : script_(script), frames_(frames) {
    if (screenshot && !script_ && !frames_) frames_ = 1;
}

bool StopRule::beforeFrame() {
    if (ended_) return false;
    if (script_) {
        const auto s = script_->beforeFrame();
        if (s == ScriptRunner::Status::Failed || (s == ScriptRunner::Status::Done && !frames_)) ended_ = true;
    }
    // Compared before counting: a limit of 2 lets two calls through and ends on the third. With 0
    // no frame runs, though the script has still had its first turn.
    if (frames_ && framesRun_ >= *frames_) ended_ = true;
    if (ended_) return false;
    ++framesRun_;
    return true;
}

bool StopRule::afterFrame() {
    if (ended_) return false;
    if (Application::quitRequested()) {
        if (script_) script_->afterQuit();
        ended_ = true;
    }
    return !ended_;
}

bool StopRule::scriptFailed() const { return script_ && script_->status() == ScriptRunner::Status::Failed; }

int StopRule::exitStatus(int driverStatus) const {
    if (!scriptFailed()) return driverStatus;
    std::fprintf(stderr, "citydrive: %s\n", script_->failure().c_str());
    return 1;
}

} // namespace citydrive
