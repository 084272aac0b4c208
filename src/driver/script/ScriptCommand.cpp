/*
 * Builds and keeps the table of commands that the parser and the runner look things up in. The
 * ScriptArg makers describe single arguments, and orLeftOut and orWord return changed copies, so
 * they can be chained in an entry. ScriptCommands::add checks an entry's shape before storing it
 * under its name. The usage text and the argument counts rely on those checks: optional arguments
 * come last, and so does a Text.
 */
#include "driver/script/ScriptCommand.h"

#include <map>
#include <stdexcept>

#include "driver/script/ScriptCommandSets.h"

namespace citydrive {
namespace {

// Made on first use, so it exists whenever a command is added, even during static initialisation.
std::map<std::string, ScriptCommandEntry>& table() {
    static std::map<std::string, ScriptCommandEntry> t;
    return t;
}

} // namespace

ScriptArg ScriptArg::word(std::string name) {
    ScriptArg a;
    a.name = std::move(name);
    return a;
}

ScriptArg ScriptArg::number(std::string name, std::string what, double min, double max) {
    ScriptArg a;
    a.name = std::move(name);
    a.kind = Kind::Number;
    a.what = std::move(what);
    a.min = min;
    a.max = max;
    return a;
}

ScriptArg ScriptArg::count(std::string name, std::string what, long min) {
    ScriptArg a;
    a.name = std::move(name);
    a.kind = Kind::Count;
    a.what = std::move(what);
    a.min = static_cast<double>(min);
    // Capped at the largest int, because commands may narrow the count to int, as frames does.
    a.max = static_cast<double>(std::numeric_limits<int>::max());
    return a;
}

ScriptArg ScriptArg::key(std::string name) {
    ScriptArg a;
    a.name = std::move(name);
    a.kind = Kind::Key;
    return a;
}

ScriptArg ScriptArg::choice(std::string name, std::vector<std::string> words) {
    ScriptArg a;
    a.name = std::move(name);
    a.kind = Kind::Choice;
    a.words = std::move(words);
    return a;
}

ScriptArg ScriptArg::text(std::string name) {
    ScriptArg a;
    a.name = std::move(name);
    a.kind = Kind::Text;
    return a;
}

ScriptArg ScriptArg::orLeftOut() const {
    ScriptArg a = *this;
    a.optional = true;
    return a;
}

ScriptArg ScriptArg::orWord(std::string word) const {
    ScriptArg a = *this;
    // For a Number the words are accepted besides the range; for a Choice this adds one more
    // choice.
    a.words.push_back(std::move(word));
    return a;
}

ScriptContext::ScriptContext(std::FILE* out)
    : out_(out), soundsBefore_(soundsStartedSoFar()), vibrationsBefore_(vibrationsSoFar()) {}

std::vector<KeyCode> ScriptContext::takeReleases() {
    std::vector<KeyCode> r;
    // The swap empties the list, so each queued key is let go of once.
    r.swap(release_);
    return r;
}

std::string ScriptCommandEntry::usage() const {
    std::string u = name;
    bool inOptional = false; // the arguments that may be left out go in one bracket: [X Z]
    for (const ScriptArg& a : args) {
        std::string shown = a.name;
        if (a.kind == ScriptArg::Kind::Choice) {
            shown.clear();
            for (const auto& w : a.words) shown += (shown.empty() ? "" : "|") + w;
        }
        u += " ";
        if (a.optional && !inOptional) u += "[";
        // Once open, the bracket stays open to the end, which works because add refuses a required
        // argument after an optional one. A CLIP and an optional COUNT give "CLIP [COUNT]"; a
        // Choice shows its words, as in "on|off".
        inOptional = inOptional || a.optional;
        u += shown;
    }
    return inOptional ? u + "]" : u;
}

int ScriptCommandEntry::minArgs() const {
    int n = 0;
    for (const ScriptArg& a : args)
        if (!a.optional) ++n;
    return n;
}

int ScriptCommandEntry::maxArgs() const {
    // A Text takes any number of tokens, so there is no upper limit.
    if (!args.empty() && args.back().kind == ScriptArg::Kind::Text) return -1;
    return static_cast<int>(args.size());
}

void ScriptCommands::add(ScriptCommandEntry entry) {
    if (!entry.run) throw std::logic_error("script command \"" + entry.name + "\" has nothing to run");
    for (std::size_t i = 0; i < entry.args.size(); ++i) {
        const bool last = i + 1 == entry.args.size();
        if (entry.args[i].kind == ScriptArg::Kind::Text && !last)
            throw std::logic_error("script command \"" + entry.name + "\": only the last argument takes the rest");
        // Values are matched to arguments by position, so a gap in the middle could not be told
        // from a missing last one. Comparing neighbours is enough to find one.
        if (!last && entry.args[i].optional && !entry.args[i + 1].optional)
            throw std::logic_error("script command \"" + entry.name + "\": only the last arguments may be left out");
    }
    // Copied first, because the entry is moved from in the next line and the message still needs
    // its name. A duplicate throws and the first entry stays in the table.
    const std::string name = entry.name;
    if (!table().emplace(name, std::move(entry)).second)
        throw std::logic_error("two script commands named \"" + name + "\"");
}

// The pointer stays valid as the table grows: a std::map does not move its elements, and nothing
// here removes one.
const ScriptCommandEntry* ScriptCommands::find(const std::string& name) {
    auto it = table().find(name);
    return it == table().end() ? nullptr : &it->second;
}

std::vector<const ScriptCommandEntry*> ScriptCommands::all() {
    std::vector<const ScriptCommandEntry*> out;
    for (const auto& [name, entry] : table()) out.push_back(&entry);
    return out;
}

} // namespace citydrive
