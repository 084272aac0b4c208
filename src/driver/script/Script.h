#pragma once
// Scripted sessions for the headless driver and end-to-end tests: one command a line,
// '#' starts a comment. The commands are documented in docs/scripting.md.
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace citydrive {

struct ScriptCommand {
    int line = 0;
    std::string verb;
    std::vector<std::string> args; // tokens after the verb ("quoted tokens" keep their spaces)
    std::string rest;              // everything after the first `restFrom` tokens, as written
};

struct ScriptParse {
    std::vector<ScriptCommand> commands;
    std::string error; // non-empty: malformed (names the line)
};

// Splits a line into tokens; "double quotes" group a token with spaces.
std::vector<std::string> tokenizeScriptLine(const std::string& line);
ScriptParse parseScript(const std::string& text, const std::string& label);

class ScriptRunner {
public:
    enum class Status { Running, Done, Failed };

    // A command added by a higher layer (e.g. the game's "teleport"): checks its arguments at
    // parse time (returns an error text or "") and runs between frames (returns an error
    // text or ""). It may ask for frames to pass by returning them in `frames`.
    struct Extension {
        int minArgs = 0;
        int maxArgs = 0;
        std::function<std::string(const ScriptCommand&)> check;
        std::function<std::string(const ScriptCommand&, int& frames)> run;
    };
    static void addExtension(const std::string& verb, Extension ext);
    static const std::map<std::string, Extension>& extensions();

    ScriptRunner(std::vector<ScriptCommand> commands, std::string label, std::FILE* out = stdout);

    // Runs commands until one needs frames to pass; call before every frame.
    Status beforeFrame();
    // The game stopped (quit): runs the remaining commands that need no frames.
    Status afterQuit();
    Status status() const { return status_; }
    const std::string& failure() const { return failure_; }
    int exitCode() const { return status_ == Status::Failed ? 1 : 0; }

private:
    Status runCommands(bool noMoreFrames);
    std::string run(const ScriptCommand& c, int& frames, double& untilTime);
    Status fail(const ScriptCommand& c, const std::string& why);

    std::vector<ScriptCommand> commands_;
    std::string label_;
    std::FILE* out_;
    std::size_t next_ = 0;
    int framesToRun_ = 0;
    double waitUntil_ = -1;
    std::vector<int> releaseKeys_;
    Status status_ = Status::Running;
    std::string failure_;
};

} // namespace citydrive
