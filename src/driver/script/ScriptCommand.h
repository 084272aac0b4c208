#pragma once
// The script language is one table of commands. Each command is one entry, made the same way
// for every command, and one function that runs it:
//
//   ScriptCommands::add({"wait", {ScriptArg::number("SECONDS", "seconds (a number >= 0)", 0)}, runWait,
//                        "runs frames until SECONDS of game time have passed"});
//
// The entry names the command and its arguments. When a script is read, every line is checked
// against its command's entry (how many arguments, what kind each is, and the entry's own check
// for rules between arguments), so that a malformed script fails before the game runs, naming
// the line. The run function gets the arguments already read (numbers as numbers, keys as key
// codes) and says what happens next: go on, let frames pass, or fail with a reason.
// Commands are added by the file of their kind (see ScriptCommandSets.h).
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/KeyCode.h"

namespace citydrive {

// One argument of a command, as its entry declares it.
struct ScriptArg {
    enum class Kind {
        Word,   // any token (an object path, a name)
        Number, // a finite number within [min, max], or one of `words`
        Count,  // a whole number within [min, max]
        Key,    // a key name ("Escape", "UpArrow")
        Choice, // one of `words`
        Text,   // the rest of the line as written (quotes around the whole removed); last only
    };
    std::string name; // as the usage shows it: "PATH", "SECONDS"
    Kind kind = Kind::Word;
    std::string what; // for error messages: "seconds (a number >= 0)"
    bool optional = false;
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    std::vector<std::string> words;

    static ScriptArg word(std::string name);
    static ScriptArg number(std::string name, std::string what, double min = -std::numeric_limits<double>::infinity(),
                            double max = std::numeric_limits<double>::infinity());
    static ScriptArg count(std::string name, std::string what, long min = 0);
    static ScriptArg key(std::string name);
    static ScriptArg choice(std::string name, std::vector<std::string> words);
    static ScriptArg text(std::string name);
    // The same argument, which may be left out (only at the end of the line).
    ScriptArg orLeftOut() const;
    // The same number argument, which may also be one of these words.
    ScriptArg orWord(std::string word) const;
};

// One argument of a line as read (checked against its ScriptArg).
struct ScriptValue {
    std::string text; // the token (for Text: the rest of the line)
    double number = 0;
    long count = 0;
    KeyCode key = KeyCode::None;
};

// A script line as read: its command, the arguments' values in the entry's order.
struct ScriptLine {
    int line = 0;
    std::string verb;
    std::vector<ScriptValue> args;

    std::size_t size() const { return args.size(); }
    bool has(std::size_t i) const { return i < args.size(); }
    const std::string& text(std::size_t i) const { return args.at(i).text; }
    double number(std::size_t i) const { return args.at(i).number; }
    long count(std::size_t i) const { return args.at(i).count; }
    KeyCode key(std::size_t i) const { return args.at(i).key; }
};

// What a running command may use besides the game: where it prints, keys to let go of before
// the next frame, and what the game had done when the script began.
class ScriptContext {
public:
    explicit ScriptContext(std::FILE* out);

    std::FILE* out() const { return out_; }
    // The key goes up before the next frame (a press lasts one frame).
    void releaseBeforeNextFrame(KeyCode key) { release_.push_back(key); }
    std::vector<KeyCode> takeReleases();

    // How many sounds had been started and vibrations asked for when the script began.
    std::size_t soundsBefore() const { return soundsBefore_; }
    long vibrationsBefore() const { return vibrationsBefore_; }

private:
    std::FILE* out_;
    std::vector<KeyCode> release_;
    std::size_t soundsBefore_ = 0;
    long vibrationsBefore_ = 0;
};

// What the runner does after a command.
struct ScriptStep {
    std::string error;   // non-empty: the script fails here, for this reason
    int frames = 0;      // run this many frames before the next command
    double seconds = -1; // or run frames until this much game time has passed

    static ScriptStep next() { return {}; }
    static ScriptStep fail(std::string why) { return ScriptStep{std::move(why), 0, -1}; }
    static ScriptStep runFrames(int n) { return ScriptStep{"", n, -1}; }
    static ScriptStep waitSeconds(double s) { return ScriptStep{"", 0, s}; }
};

struct ScriptCommandEntry {
    using Run = std::function<ScriptStep(const ScriptLine&, ScriptContext&)>;
    using Check = std::function<std::string(const ScriptLine&)>; // "" or what is wrong

    std::string name;
    std::vector<ScriptArg> args;
    Run run;
    std::string summary; // one line for the command list (docs/scripting.md has the details)
    Check check = {};    // rules between arguments, at read time (optional)

    // "NAME ARG [ARG]": how the command is written.
    std::string usage() const;
    int minArgs() const;
    int maxArgs() const; // -1: the last argument takes the rest of the line
};

class ScriptCommands {
public:
    // Adds a command; a second command of the same name is a programming error (throws).
    static void add(ScriptCommandEntry entry);
    static const ScriptCommandEntry* find(const std::string& name);
    // Every command, by name.
    static std::vector<const ScriptCommandEntry*> all();
};

} // namespace citydrive
