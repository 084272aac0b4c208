/*
 * Keeps the registry of declared settings and moves their values between it, the settings file and
 * the environment. load() resets everything, offers the file's entries to the settings by name,
 * sets aside the refused ones, adds missing ones to the file and applies the environment last.
 * Later, a setting's set() comes back through changed() and savedValueChanged(), which rewrites
 * the file. Settings must be declared before load(), which treats other names as unknown. All of
 * this shares one State.
 */
#include "engine/settings/Settings.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include <fmt/format.h>

#include "engine/AtomicFile.h"
#include "engine/Json.h"
#include "engine/Log.h"

namespace citydrive {
namespace {
using nlohmann::json;

struct State {
    // Pointers to settings owned by their modules; forget() removes one as it is destroyed. The
    // map's order gives all() and documentation() their order by name, and std::less<> allows
    // lookup by string_view.
    std::map<std::string, SettingBase*, std::less<>> declared;
    std::filesystem::path path;
    // A file is in use and may be written (it was read, or there was none).
    bool writable = false;
    // Entries kept as the player wrote them: unknown names and values that were refused.
    json kept = json::object();
    // Compared by readers with the number they last saw; its size has no meaning of its own.
    std::uint64_t generation = 0;
};

// Never destroyed: settings at namespace scope leave it (SettingBase's destructor) as the
// process ends, and they may be made before it is first used (they are declared later, at
// registration), so that it would otherwise go first.
State& state() {
    static State* s = new State;
    return *s;
}

// Compact JSON on one line. Invalid UTF-8 is replaced because dump() would otherwise throw.
std::string shown(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// "[json.exception.parse_error.101] parse error at line 2, column 1: ..." -> "parse error at ..."
std::string parseReason(const json::exception& e) {
    std::string what = e.what();
    // Text without the library's bracketed prefix is returned whole.
    if (const auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
        what.erase(0, close + 2);
    return what;
}

// The file as a player reads it: one entry a line, a list of keys on its line.
std::string fileText(const json& entries) {
    std::string text = "{\n";
    bool first = true;
    for (const auto& [name, value] : entries.items()) {
        text += first ? "  " : ",\n  ";
        first = false;
        // The name goes through JSON too, so that quotes and backslashes in an unknown entry's
        // name are escaped.
        text += shown(json(name)) + ": ";
        if (value.is_array()) {
            text += "[";
            for (std::size_t i = 0; i < value.size(); ++i) text += (i ? ", " : "") + shown(value[i]);
            text += "]";
        } else {
            text += shown(value);
        }
    }
    return text + "\n}\n";
}

// Escapes '|', which would otherwise start a new column in the Markdown table.
std::string cell(std::string text) {
    std::string out;
    for (char c : text) out += c == '|' ? std::string("\\|") : std::string(1, c);
    return out;
}

} // namespace

// Called on each way out of load(), after the file's values are settled. A refused variable costs
// a warning and the rest are still applied. A variable set to nothing is not skipped: its empty
// text is offered to the setting, which for keys means no key.
void Settings::applyEnvironment() {
    for (auto& [name, s] : state().declared) {
        const std::string variable = s->environmentName();
        const char* value = std::getenv(variable.c_str());
        if (!value) continue;
        if (std::string why = s->takeOverride(value); !why.empty())
            Log::warning(fmt::format("Settings: the environment's {} is not used: {}", variable, why));
    }
}

void Settings::declare(SettingBase& setting) {
    SettingBase* s = &setting;
    // emplace() leaves an existing entry in place, so declaring the same object twice passes the
    // test below.
    auto [it, fresh] = state().declared.emplace(s->name(), s);
    if (!fresh && it->second != s) {
        // Two modules claiming one name would fight over one entry of the player's file.
        std::fprintf(stderr, "citydrive: the setting \"%s\" is declared twice\n", s->name().c_str());
        std::abort();
    }
}

void Settings::forget(SettingBase* s) {
    auto it = state().declared.find(s->name());
    // The pointer is compared because a setting that was never declared may carry the name of one
    // that was; its end must not remove the other.
    if (it != state().declared.end() && it->second == s) state().declared.erase(it);
}

void Settings::changed() { ++state().generation; }

std::uint64_t Settings::generation() { return state().generation; }

std::vector<const SettingBase*> Settings::all() {
    std::vector<const SettingBase*> out;
    out.reserve(state().declared.size());
    for (const auto& [name, s] : state().declared) out.push_back(s);
    return out;
}

const SettingBase* Settings::find(std::string_view name) {
    auto it = state().declared.find(name);
    return it == state().declared.end() ? nullptr : it->second;
}

const std::filesystem::path& Settings::path() { return state().path; }

// The declarations stay, so load() can follow at once. With no path and writable off, save() does
// nothing until then.
void Settings::reset() {
    State& st = state();
    for (auto& [name, s] : st.declared) s->restoreDefault();
    st.path.clear();
    st.writable = false;
    st.kept = json::object();
    ++st.generation;
}

Settings::LoadResult Settings::load(const std::filesystem::path& dataDir) {
    // Has to come first: takeSaved() leaves the old value when it refuses an entry, and after this
    // the old value is the default.
    reset();
    State& st = state();
    LoadResult r;
    r.path = st.path = dataDir / kFileName;
    // The filesystem calls take this error code so that they report failure instead of throwing.
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    AtomicFile::removeStrayTemporaries(st.path);

    std::string text;
    bool opened = false;
    // When it cannot be told whether the file exists, opening it is still tried; a failure then
    // counts as unreadable, not as a first start.
    if (std::filesystem::exists(st.path, ec) || ec) {
        std::ifstream in(st.path, std::ios::binary);
        std::stringstream whole;
        whole << in.rdbuf();
        // Some platforms let a stream open a directory, so that case is excluded separately.
        opened = in.is_open() && !std::filesystem::is_directory(st.path, ec);
        text = whole.str();
        // An empty file holds nothing to keep: it is treated as no file.
        if (opened && text.find_first_not_of(" \t\r\n") == std::string::npos) std::filesystem::remove(st.path, ec);
    }
    // Asked again because an empty file may just have been removed. An error here does not count
    // as no file, which keeps save() from replacing something that could not be examined.
    if (!std::filesystem::exists(st.path, ec) && !ec) {
        // Must be set before save(), which refuses to write without it.
        st.writable = true;
        r.created = save();
        applyEnvironment();
        return r;
    }

    json file;
    std::string unreadable;
    if (!opened) {
        unreadable = "it cannot be opened";
    } else {
        try {
            file = json::parse(text);
            // Valid JSON of another shape, such as [1], parses without an exception and is caught
            // here.
            if (!file.is_object()) unreadable = "it is not a JSON object of settings";
        } catch (const json::exception& e) {
            unreadable = parseReason(e);
        }
    }
    if (!unreadable.empty()) {
        Log::error(fmt::format("Settings at {} could not be read ({}); this run uses the default settings and leaves "
                               "the file as it is",
                               st.path.string(), unreadable));
        // writable is still false from reset(), so later calls to set() change the value for this
        // run but leave the file untouched.
        r.readable = false;
        applyEnvironment();
        return r;
    }

    st.writable = true;
    bool complete = true;
    for (auto& [name, value] : file.items()) {
        auto it = st.declared.find(name);
        if (it == st.declared.end()) {
            Log::warning(fmt::format("Settings at {}: unknown setting \"{}\" is ignored (the entry stays in the file)",
                                     st.path.string(), name));
            st.kept[name] = value;
            ++r.rejectedEntries;
        } else if (std::string why = it->second->takeSaved(value); !why.empty()) {
            Log::warning(
                fmt::format("Settings at {}: {}; using the default {} (the entry stays in the file as written)",
                            st.path.string(), why, shown(it->second->defaultJson())));
            st.kept[name] = value;
            ++r.rejectedEntries;
        }
    }
    // A refused entry counts as present, so it alone does not cause a rewrite.
    for (const auto& [name, s] : st.declared) complete = complete && file.contains(name);
    // Settings that came with a newer game are added to the player's file with their defaults.
    if (!complete) save();
    applyEnvironment();
    return r;
}

bool Settings::save() {
    State& st = state();
    if (st.path.empty() || !st.writable) return false;
    // Starts from the kept entries and fills in just the names they lack. If "audio.volume" was
    // written as 7 and refused for a range of 0 to 1, the setting holds its default but 7 is
    // written back.
    json out = st.kept;
    for (const auto& [name, s] : st.declared)
        if (!out.contains(name)) out[name] = s->savedJson();
    const std::string text = fileText(out);
    if (std::string why = AtomicFile::write(st.path, text); !why.empty()) {
        Log::error(fmt::format("Settings could not be saved to {}: {}", st.path.string(), why));
        return false;
    }
    return true;
}

void Settings::savedValueChanged(const SettingBase& s) {
    // The kept entry must go before save(), where it would take precedence over the new value.
    state().kept.erase(s.name());
    save();
}

// Call this after load(), whose reset() clears overrides. It then also replaces a value taken from
// the environment.
std::string Settings::overrideForRun(std::string_view name, std::string_view text) {
    auto it = state().declared.find(name);
    if (it == state().declared.end())
        return fmt::format("no setting is named \"{}\" (citydrive --dump-settings lists them)", name);
    return it->second->takeOverride(text);
}

std::string Settings::documentation() {
    std::string out = "| Setting | Type | Default | Takes | What it is |\n|---|---|---|---|---|\n";
    for (const auto& [name, s] : state().declared) {
        // A setting without a check has no words for its limits and is listed as taking any value
        // of its type.
        const std::string allowed = s->allowed().empty() ? "any" : s->allowed();
        out += fmt::format("| `{}` | {} | `{}` | {} | {} |\n", name, s->typeName(), cell(shown(s->defaultJson())),
                           cell(allowed), cell(s->description()));
    }
    return out;
}

} // namespace citydrive
