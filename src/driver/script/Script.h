#pragma once
// Scripted sessions for the headless and windowed drivers and end-to-end tests: one command a
// line, '#' starts a comment. The commands are the entries of the command table
// (ScriptCommand.h); docs/scripting.md describes each one.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "driver/script/ScriptCommand.h"

namespace citydrive {

struct ScriptParse {
    std::vector<ScriptLine> commands;
    std::string error; // non-empty: malformed (names the line)
};

// Splits a line into tokens; "double quotes" group a token with spaces.
std::vector<std::string> tokenizeScriptLine(const std::string& line);

// A script's text in a message: in quotes, at most kMaxQuoted characters (the rest counted),
// control characters shown as \xNN, so that no line of a script can flood the output.
inline constexpr std::size_t kMaxQuoted = 80;
std::string scriptQuote(std::string_view text);
// Reads a script, checking every line against its command's entry.
ScriptParse parseScript(const std::string& text, const std::string& label);

class ScriptRunner {
public:
    enum class Status { Running, Done, Failed };

    // What the game had played and buzzed until now counts as before the script.
    ScriptRunner(std::vector<ScriptLine> commands, std::string label, std::FILE* out = stdout);

    // Runs commands until one needs frames to pass; call before every frame.
    Status beforeFrame();
    // The game stopped (quit): runs the remaining commands that need no frames.
    Status afterQuit();
    Status status() const { return status_; }
    const std::string& failure() const { return failure_; }

private:
    Status runCommands(bool noMoreFrames);
    Status fail(const ScriptLine& c, const std::string& why);

    std::vector<ScriptLine> commands_;
    std::string label_;
    ScriptContext context_;
    std::size_t next_ = 0;
    int framesToRun_ = 0;
    double waitUntil_ = -1;
    Status status_ = Status::Running;
    std::string failure_;
};

} // namespace citydrive
