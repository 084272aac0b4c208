// Commands that check what the game shows and has saved, and write saved keys.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "driver/script/ScriptCommand.h"
#include "driver/script/ScriptCommandSets.h"
#include "driver/script/ScriptObjects.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"

namespace citydrive {
namespace {

using Arg = ScriptArg;

// The whole text must be a number: "12x", "+5", an empty text and values beyond int all fail.
bool toInt(const std::string& s, int& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}
// from_chars accepts "inf" and "nan", so the finite test is what turns them away.
bool toDouble(const std::string& s, double& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(v);
}

// Used for failure messages only. Streams show six significant digits by default, so 1234567 reads
// 1.23457e+06.
std::string formatFloat(float f) {
    std::ostringstream s;
    s << f;
    return s.str();
}

ScriptStep expectScene(const ScriptLine& c, ScriptContext&) {
    const std::string& active = SceneManager::activeSceneName();
    if (active != c.text(0))
        return ScriptStep::fail("expected scene \"" + c.text(0) + "\", the active scene is \"" + active + "\"");
    return ScriptStep::next();
}

// Passes if either reading of the label matches: the one labelText gives, or a rich text's plain
// text. The failure message quotes the first.
ScriptStep expectText(const ScriptLine& c, ScriptContext&) {
    const std::string& path = c.text(0);
    const std::string& want = c.text(1);
    GameObject* g = scriptObject(path);
    if (!g) return ScriptStep::fail("no object at " + path);
    bool has = false;
    const std::string text = labelText(*g, has);
    if (!has) return ScriptStep::fail(path + " has no text label");
    if (text == want) return ScriptStep::next();
    if (auto* r = g->getComponent<RichText>(); r && r->plainText() == want) return ScriptStep::next();
    return ScriptStep::fail("expected text \"" + want + "\", " + path + " shows \"" + text + "\"");
}

// A missing object counts as not active: it satisfies "false" and fails "true".
ScriptStep expectActive(const ScriptLine& c, ScriptContext&) {
    const std::string& path = c.text(0);
    GameObject* g = scriptObject(path);
    const bool want = c.text(1) == "true";
    if (!g) return want ? ScriptStep::fail("no object at " + path) : ScriptStep::next();
    if (g->activeInHierarchy() != want)
        return ScriptStep::fail(path + " is " + (g->activeInHierarchy() ? "active" : "not active"));
    return ScriptStep::next();
}

// The stored kind, not the way VALUE is written, decides how the two are compared.
ScriptStep expectPref(const ScriptLine& c, ScriptContext&) {
    const std::string& key = c.text(0);
    const std::string& want = c.text(1);
    // Tested before any read, so a getter's fallback value can't pass for a stored one.
    if (!Prefs::hasKey(key)) return ScriptStep::fail("key \"" + key + "\" is not stored (expected " + want + ")");
    const auto kind = Prefs::store().kindOf(key).value_or(PrefsStore::Kind::String);
    if (kind == PrefsStore::Kind::Int) {
        const int got = Prefs::getInt(key);
        int w;
        // An int key needs a whole number: "5.0" fails against a stored 5, because parsing stops
        // at the point.
        if (!toInt(want, w) || w != got)
            return ScriptStep::fail("key \"" + key + "\" holds " + std::to_string(got) + ", expected " + want);
    } else if (kind == PrefsStore::Kind::Float) {
        const float got = Prefs::getFloat(key);
        double w;
        // The tolerance is absolute up to 1 and relative above it: expecting 0.5 allows a
        // difference of 0.0001, expecting 2000 allows 0.2. The slack is needed because a float
        // rarely equals the decimal typed in the script.
        if (!toDouble(want, w) || std::fabs(got - w) > 1e-4 * std::max(1.0, std::fabs(w)))
            return ScriptStep::fail("key \"" + key + "\" holds " + formatFloat(got) + ", expected " + want);
    } else {
        const std::string got = Prefs::getString(key);
        if (got != want)
            return ScriptStep::fail("key \"" + key + "\" holds \"" + got + "\", expected \"" + want + "\"");
    }
    return ScriptStep::next();
}

// Registered as the command's own check, since what VALUE may be depends on KIND, which a single
// argument's type can't express. Strings pass as they are.
std::string checkSetPref(const ScriptLine& c) {
    const std::string& kind = c.text(1);
    int i;
    double d;
    if (kind == "int" && !toInt(c.text(2), i)) return "set-pref int takes a 32-bit whole number";
    if (kind == "float" && !toDouble(c.text(2), d)) return "set-pref float takes a number";
    return "";
}

ScriptStep setPref(const ScriptLine& c, ScriptContext&) {
    const std::string& key = c.text(0);
    const std::string& kind = c.text(1);
    const std::string& value = c.text(2);
    if (kind == "int") {
        int i = 0;
        // The result is dropped because checkSetPref puts the same argument through the same
        // parser; loosening that check would let a bad number be saved as whatever i then holds.
        toInt(value, i);
        Prefs::setInt(key, i);
    } else if (kind == "float") {
        double d = 0;
        toDouble(value, d);
        Prefs::setFloat(key, static_cast<float>(d));
    } else {
        Prefs::setString(key, value);
    }
    return ScriptStep::next();
}

// Looks once at the log as it stands and does not wait for a line to come.
ScriptStep expectLog(const ScriptLine& c, ScriptContext&) {
    if (Log::contains(c.text(0))) return ScriptStep::next();
    return ScriptStep::fail("no log line contains \"" + c.text(0) + "\"");
}

// Speaks only for the log up to this step; a matching line written later is not noticed.
ScriptStep expectNoLog(const ScriptLine& c, ScriptContext&) {
    if (!Log::contains(c.text(0))) return ScriptStep::next();
    return ScriptStep::fail("a log line contains \"" + c.text(0) + "\"");
}

ScriptStep expectQuit(const ScriptLine&, ScriptContext&) {
    return Application::quitRequested() ? ScriptStep::next() : ScriptStep::fail("the game has not quit");
}

// Without an output there is nowhere to print, and the step still succeeds. Inactive objects are
// left out.
ScriptStep dump(const ScriptLine&, ScriptContext& ctx) {
    if (!ctx.out()) return ScriptStep::next();
    World::forEachObject([&](GameObject& g) {
        if (!g.activeInHierarchy()) return;
        bool has = false;
        const std::string text = labelText(g, has);
        if (has)
            std::fprintf(ctx.out(), "%s \"%s\"\n", g.path().c_str(), text.c_str());
        else
            std::fprintf(ctx.out(), "%s\n", g.path().c_str());
    });
    std::fflush(ctx.out());
    return ScriptStep::next();
}

} // namespace

// The handlers read their arguments by position, so the order in each list here must match the
// indexes they use: for expect-text, 0 is PATH and 1 is TEXT. The choice lists matter too:
// expectActive takes whatever isn't "true" as false, and setPref stores a KIND other than int or
// float as a string.
void addCheckCommands() {
    ScriptCommands::add({"expect-scene", {Arg::word("NAME")}, expectScene, "the active scene is NAME"});
    ScriptCommands::add(
        {"expect-text", {Arg::word("PATH"), Arg::text("TEXT")}, expectText, "the label at PATH shows TEXT"});
    ScriptCommands::add({"expect-active",
                         {Arg::word("PATH"), Arg::choice("SHOWN", {"true", "false"})},
                         expectActive,
                         "the object at PATH is (not) active in the hierarchy"});
    ScriptCommands::add(
        {"expect-pref", {Arg::word("KEY"), Arg::text("VALUE")}, expectPref, "the saved key holds VALUE"});
    ScriptCommands::add({"set-pref",
                         {Arg::word("KEY"), Arg::choice("KIND", {"int", "float", "string"}), Arg::text("VALUE")},
                         setPref,
                         "writes a saved key",
                         checkSetPref});
    ScriptCommands::add({"expect-log", {Arg::text("TEXT")}, expectLog, "a log line so far contains TEXT"});
    ScriptCommands::add({"expect-no-log", {Arg::text("TEXT")}, expectNoLog, "no log line so far contains TEXT"});
    ScriptCommands::add({"expect-quit", {}, expectQuit, "the game has asked to quit"});
    ScriptCommands::add({"dump", {}, dump, "prints every active object's path, with its label text if it has one"});
}

} // namespace citydrive
