#include "driver/script/Script.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace citydrive {
namespace {

struct Shape {
    int minArgs, maxArgs; // maxArgs -1: the rest of the line
};

const std::map<std::string, Shape>& builtins() {
    static const std::map<std::string, Shape> b = {
        {"wait", {1, 1}},         {"frames", {1, 1}},       {"press", {1, 1}},        {"hold", {1, 1}},
        {"release", {1, 1}},      {"axis", {2, 2}},         {"button", {1, 1}},       {"click", {1, 1}},
        {"expect-scene", {1, 1}}, {"expect-text", {2, -1}}, {"expect-active", {2, 2}}, {"expect-pref", {2, -1}},
        {"expect-log", {1, -1}},  {"set-pref", {3, -1}},    {"dump", {0, 0}},         {"expect-quit", {0, 0}},
        {"expect-no-log", {1, -1}},
    };
    return b;
}

std::map<std::string, ScriptRunner::Extension>& extensionMap() {
    static std::map<std::string, ScriptRunner::Extension> e;
    return e;
}

bool toDouble(const std::string& s, double& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(v);
}
bool toLong(const std::string& s, long& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}
bool toInt(const std::string& s, int& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

std::string unquote(std::string s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    return s;
}

// The text after the first n tokens of a line, as written (quotes around the whole removed).
std::string restAfter(const std::string& line, int n) {
    std::size_t i = 0;
    for (int t = 0; t <= n; ++t) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (t == n) break;
        if (i < line.size() && line[i] == '"') {
            const auto close = line.find('"', i + 1);
            i = close == std::string::npos ? line.size() : close + 1;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        }
    }
    std::string r = line.substr(std::min(i, line.size()));
    while (!r.empty() && std::isspace(static_cast<unsigned char>(r.back()))) r.pop_back();
    return unquote(r);
}

// Check arguments that can be checked before the game runs.
std::string checkArgs(const ScriptCommand& c) {
    double d;
    long l;
    if (c.verb == "wait" && (!toDouble(c.args[0], d) || d < 0)) return "wait takes seconds (a number >= 0)";
    if (c.verb == "frames" && (!toLong(c.args[0], l) || l < 0)) return "frames takes a whole number >= 0";
    if ((c.verb == "press" || c.verb == "hold" || c.verb == "release") && !keyFromName(c.args[0]))
        return "unknown key \"" + c.args[0] + "\"";
    if (c.verb == "axis" && c.args[1] != "off" && (!toDouble(c.args[1], d) || d < -1 || d > 1))
        return "axis takes a value from -1 to 1, or off";
    if (c.verb == "expect-active" && c.args[1] != "true" && c.args[1] != "false") return "expect-active takes true or false";
    if (c.verb == "set-pref") {
        const std::string& kind = c.args[1];
        const std::string value = c.rest;
        int i;
        if (kind == "int" && !toInt(value, i)) return "set-pref int takes a 32-bit whole number";
        if (kind == "float" && !toDouble(value, d)) return "set-pref float takes a number";
        if (kind != "int" && kind != "float" && kind != "string") return "set-pref takes int, float or string";
    }
    return "";
}

std::string labelText(const GameObject& g, bool& has) {
    has = true;
    if (auto* t = g.getComponent<Text>()) return t->text;
    if (auto* r = g.getComponent<RichText>()) return r->text;
    has = false;
    return "";
}

// Objects by path ("/Canvas/Phone") whether active or not.
GameObject* byPath(const std::string& path) {
    if (GameObject* g = World::activeScene().findPath(path)) return g;
    return World::persistentScene().findPath(path);
}

std::string formatFloat(float f) {
    std::ostringstream s;
    s << f;
    return s.str();
}

} // namespace

std::vector<std::string> tokenizeScriptLine(const std::string& line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        if (line[i] == '"') {
            const auto close = line.find('"', i + 1);
            const auto end = close == std::string::npos ? line.size() : close;
            out.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            const auto start = i;
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
            out.push_back(line.substr(start, i - start));
        }
    }
    return out;
}

ScriptParse parseScript(const std::string& text, const std::string& label) {
    ScriptParse p;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // '#' starts a comment unless it is inside quotes.
        bool quoted = false;
        std::string line;
        for (char ch : raw) {
            if (ch == '"') quoted = !quoted;
            if (ch == '#' && !quoted) break;
            line += ch;
        }
        auto tokens = tokenizeScriptLine(line);
        if (tokens.empty()) continue;
        ScriptCommand c;
        c.line = lineNo;
        c.verb = tokens[0];
        c.args.assign(tokens.begin() + 1, tokens.end());
        const auto where = label + ":" + std::to_string(lineNo) + ": ";
        int minArgs, maxArgs;
        if (auto b = builtins().find(c.verb); b != builtins().end()) {
            minArgs = b->second.minArgs;
            maxArgs = b->second.maxArgs;
        } else if (auto e = extensionMap().find(c.verb); e != extensionMap().end()) {
            minArgs = e->second.minArgs;
            maxArgs = e->second.maxArgs;
        } else {
            p.error = where + "unknown command \"" + c.verb + "\"";
            return p;
        }
        const int n = static_cast<int>(c.args.size());
        if (n < minArgs || (maxArgs >= 0 && n > maxArgs)) {
            p.error = where + c.verb + " takes " +
                      (maxArgs < 0 ? "at least " + std::to_string(minArgs)
                                   : minArgs == maxArgs ? std::to_string(minArgs)
                                                        : std::to_string(minArgs) + " to " + std::to_string(maxArgs)) +
                      " argument(s)";
            return p;
        }
        // Commands whose last argument is free text take the rest of the line.
        if (c.verb == "expect-text" || c.verb == "expect-pref") c.rest = restAfter(line, 2);
        else if (c.verb == "set-pref") c.rest = restAfter(line, 3);
        else if (c.verb == "expect-log" || c.verb == "expect-no-log") c.rest = restAfter(line, 1);
        std::string err = builtins().count(c.verb) ? checkArgs(c) : "";
        if (err.empty())
            if (auto e = extensionMap().find(c.verb); e != extensionMap().end() && e->second.check) err = e->second.check(c);
        if (!err.empty()) {
            p.error = where + err;
            return p;
        }
        p.commands.push_back(std::move(c));
    }
    return p;
}

void ScriptRunner::addExtension(const std::string& verb, Extension ext) { extensionMap()[verb] = std::move(ext); }
const std::map<std::string, ScriptRunner::Extension>& ScriptRunner::extensions() { return extensionMap(); }

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, std::string label, std::FILE* out)
    : commands_(std::move(commands)), label_(std::move(label)), out_(out) {}

ScriptRunner::Status ScriptRunner::fail(const ScriptCommand& c, const std::string& why) {
    failure_ = label_ + ":" + std::to_string(c.line) + ": " + c.verb + ": " + why;
    status_ = Status::Failed;
    return status_;
}

ScriptRunner::Status ScriptRunner::beforeFrame() {
    for (int k : releaseKeys_) Input::setKey(static_cast<KeyCode>(k), false);
    releaseKeys_.clear();
    return runCommands(false);
}

ScriptRunner::Status ScriptRunner::afterQuit() {
    framesToRun_ = 0;
    waitUntil_ = -1;
    return runCommands(true);
}

ScriptRunner::Status ScriptRunner::runCommands(bool noMoreFrames) {
    if (status_ != Status::Running) return status_;
    if (framesToRun_ > 0) {
        --framesToRun_;
        return status_;
    }
    if (waitUntil_ >= 0) {
        if (Time::time() + 1e-6 < waitUntil_) return status_;
        waitUntil_ = -1;
    }
    while (next_ < commands_.size()) {
        const ScriptCommand& c = commands_[next_++];
        int frames = 0;
        double until = -1;
        const std::string err = run(c, frames, until);
        if (!err.empty()) return fail(c, err);
        if (frames > 0 || until >= 0) {
            if (noMoreFrames) return fail(c, "the game has quit; no more frames run");
            if (until >= 0 && Time::time() + 1e-6 >= until) continue; // a wait of 0
            framesToRun_ = frames > 0 ? frames - 1 : 0;
            waitUntil_ = until;
            return status_;
        }
    }
    status_ = Status::Done;
    return status_;
}

std::string ScriptRunner::run(const ScriptCommand& c, int& frames, double& until) {
    const std::string& v = c.verb;
    if (v == "wait") {
        double s = 0;
        toDouble(c.args[0], s);
        until = Time::time() + s;
        return "";
    }
    if (v == "frames") {
        long n = 0;
        toLong(c.args[0], n);
        frames = static_cast<int>(n);
        return "";
    }
    if (v == "press") {
        const KeyCode k = *keyFromName(c.args[0]);
        Input::setKey(k, true);
        releaseKeys_.push_back(static_cast<int>(k));
        frames = 1;
        return "";
    }
    if (v == "hold" || v == "release") {
        Input::setKey(*keyFromName(c.args[0]), v == "hold");
        return "";
    }
    if (v == "axis") {
        if (c.args[1] == "off") Input::clearAxisOverride(c.args[0]);
        else {
            double d = 0;
            toDouble(c.args[1], d);
            Input::setAxisOverride(c.args[0], static_cast<float>(d));
        }
        return "";
    }
    if (v == "button") {
        Input::pressButton(c.args[0]);
        frames = 1;
        return "";
    }
    if (v == "click") {
        GameObject* g = byPath(c.args[0]);
        if (!g) return "no object at " + c.args[0];
        if (!g->activeInHierarchy()) return c.args[0] + " is hidden";
        auto* b = g->getComponent<Button>();
        if (!b) return c.args[0] + " has no button";
        if (!b->isActiveAndEnabled() || !b->interactable) return "the button of " + c.args[0] + " is not interactable";
        b->click();
        frames = 1;
        return "";
    }
    if (v == "expect-scene") {
        if (SceneManager::activeSceneName() != c.args[0])
            return "expected scene \"" + c.args[0] + "\", the active scene is \"" + SceneManager::activeSceneName() + "\"";
        return "";
    }
    if (v == "expect-text") {
        GameObject* g = byPath(c.args[0]);
        if (!g) return "no object at " + c.args[0];
        bool has = false;
        const std::string text = labelText(*g, has);
        if (!has) return c.args[0] + " has no text label";
        if (text != c.rest) {
            if (auto* r = g->getComponent<RichText>(); r && r->plainText() == c.rest) return "";
            return "expected text \"" + c.rest + "\", " + c.args[0] + " shows \"" + text + "\"";
        }
        return "";
    }
    if (v == "expect-active") {
        GameObject* g = byPath(c.args[0]);
        const bool want = c.args[1] == "true";
        if (!g) return want ? "no object at " + c.args[0] : "";
        if (g->activeInHierarchy() != want)
            return c.args[0] + " is " + (g->activeInHierarchy() ? "active" : "not active");
        return "";
    }
    if (v == "expect-pref") {
        const std::string& key = c.args[0];
        const std::string& want = c.rest;
        if (!Prefs::hasKey(key)) return "key \"" + key + "\" is not stored (expected " + want + ")";
        const auto kind = Prefs::store().kindOf(key).value_or(PrefsStore::Kind::String);
        if (kind == PrefsStore::Kind::Int) {
            const int got = Prefs::getInt(key);
            int w;
            if (!toInt(want, w) || w != got) return "key \"" + key + "\" holds " + std::to_string(got) + ", expected " + want;
        } else if (kind == PrefsStore::Kind::Float) {
            const float got = Prefs::getFloat(key);
            double w;
            if (!toDouble(want, w) || std::fabs(got - w) > 1e-4 * std::max(1.0, std::fabs(w)))
                return "key \"" + key + "\" holds " + formatFloat(got) + ", expected " + want;
        } else {
            const std::string got = Prefs::getString(key);
            if (got != want) return "key \"" + key + "\" holds \"" + got + "\", expected \"" + want + "\"";
        }
        return "";
    }
    if (v == "set-pref") {
        const std::string& kind = c.args[1];
        if (kind == "int") {
            int i = 0;
            toInt(c.rest, i);
            Prefs::setInt(c.args[0], i);
        } else if (kind == "float") {
            double d = 0;
            toDouble(c.rest, d);
            Prefs::setFloat(c.args[0], static_cast<float>(d));
        } else {
            Prefs::setString(c.args[0], c.rest);
        }
        return "";
    }
    if (v == "expect-log") return Log::contains(c.rest) ? "" : "no log line contains \"" + c.rest + "\"";
    if (v == "expect-no-log") return Log::contains(c.rest) ? "a log line contains \"" + c.rest + "\"" : "";
    if (v == "expect-quit") return Application::quitRequested() ? "" : "the game has not quit";
    if (v == "dump") {
        World::forEachObject([&](GameObject& g) {
            if (!g.activeInHierarchy()) return;
            bool has = false;
            const std::string text = labelText(g, has);
            if (has) std::fprintf(out_, "%s \"%s\"\n", g.path().c_str(), text.c_str());
            else std::fprintf(out_, "%s\n", g.path().c_str());
        });
        std::fflush(out_);
        return "";
    }
    if (auto e = extensionMap().find(v); e != extensionMap().end()) return e->second.run(c, frames);
    return "unknown command";
}

} // namespace citydrive
