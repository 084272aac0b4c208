// Commands that check where things are and what the player hears and feels: the sounds the
// game started and the vibrations it asked for since the script began.
#include <cmath>
#include <cstdio>
#include <set>

#include "driver/script/ScriptCommand.h"
#include "driver/script/ScriptCommandSets.h"
#include "driver/script/ScriptObjects.h"
#include "engine/audio/AudioSource.h"
#include "packages/vibration/Vibration.h"

namespace citydrive {
namespace {

using Arg = ScriptArg;

// Positions print with centimetres: enough to read, and the same text every run.
std::string formatPoint(const Vec3& p) {
    // Rounded first, so that a hair below zero prints as 0.00, not -0.00.
    const auto cm = [](float v) { return std::round(static_cast<double>(v) * 100) / 100 + 0.0; };
    char buf[96];
    // For -0.001 the rounding gives -0.0, and the added 0.0 turns that into 0.0. Text longer than
    // the buffer would be cut off, not written past its end.
    std::snprintf(buf, sizeof buf, "%.2f %.2f %.2f", cm(p.x), cm(p.y), cm(p.z));
    return buf;
}

std::string times(long n) { return std::to_string(n) + (n == 1 ? " time" : " times"); }

ScriptStep where(const ScriptLine& c, ScriptContext& ctx) {
    GameObject* g = scriptObject(c.text(0));
    if (!g) return ScriptStep::fail("no object at " + c.text(0));
    // Without an output nothing is printed, but a missing object has already failed the script.
    if (ctx.out()) {
        std::fprintf(ctx.out(), "%s at %s\n", c.text(0).c_str(), formatPoint(g->transform().position()).c_str());
        // Flushed so that the line shows at once, even if the game stops soon after.
        std::fflush(ctx.out());
    }
    return ScriptStep::next();
}

ScriptStep expectNear(const ScriptLine& c, ScriptContext&) {
    GameObject* g = scriptObject(c.text(0));
    if (!g) return ScriptStep::fail("no object at " + c.text(0));
    const Vec3 p = g->transform().position();
    // Height is left out: an object at (3, 10, 4) is 5 from (0, 0), and passes with a RADIUS of 5
    // because the limit itself counts as near.
    const double dx = p.x - c.number(1), dz = p.z - c.number(2);
    const double d = std::sqrt(dx * dx + dz * dz);
    if (d <= c.number(3)) return ScriptStep::next();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", d);
    // Quotes X, Z and RADIUS as the script wrote them, next to the measured position and distance.
    return ScriptStep::fail(c.text(0) + " is at " + formatPoint(p) + ", " + buf + " m from (" + c.text(1) + ", " +
                            c.text(2) + "), more than " + c.text(3));
}

ScriptStep expectSound(const ScriptLine& c, ScriptContext& ctx) {
    const std::string& clip = c.text(0);
    const auto& played = AudioSource::played();
    // A reset of the record (tests reset the process state) leaves nothing from before.
    const std::size_t from = ctx.soundsBefore() <= played.size() ? ctx.soundsBefore() : 0;
    long n = 0;
    // Collects the name of each clip started since then, once and in sorted order, so that a
    // failure can show what was heard instead, such as a misspelt name's real form.
    std::set<std::string> heard;
    for (std::size_t i = from; i < played.size(); ++i) {
        if (played[i].clip == clip) ++n;
        heard.insert(played[i].clip);
    }
    // With a COUNT the number must match exactly, so a COUNT of 0 checks that the clip was not
    // started. Without one, a single start is enough.
    if (c.has(1) ? n == c.count(1) : n > 0) return ScriptStep::next();
    std::string others;
    for (const auto& h : heard) others += (others.empty() ? "" : ", ") + h;
    const std::string what = "\"" + clip + "\" was " + (n == 0 ? "not started" : "started " + times(n)) +
                             " since the script began" + (c.has(1) ? ", expected " + times(c.count(1)) : "");
    return ScriptStep::fail(what + (others.empty() ? " (no sound was started)" : " (sounds started: " + others + ")"));
}

ScriptStep expectVibration(const ScriptLine& c, ScriptContext& ctx) {
    const long total = Vibration::requestCount();
    // With 5 requests before the script and 7 now, n is 2. A total below the earlier one means the
    // counter was reset, so the whole total belongs to the script: 5 before and 3 now gives 3.
    const long n = total >= ctx.vibrationsBefore() ? total - ctx.vibrationsBefore() : total;
    // The same rule as for sounds: an exact match with a COUNT, at least one request without.
    if (c.has(0) ? n == c.count(0) : n > 0) return ScriptStep::next();
    return ScriptStep::fail("the device " + (n == 0 ? std::string("did not vibrate") : "vibrated " + times(n)) +
                            " since the script began" + (c.has(0) ? ", expected " + times(c.count(0)) : ""));
}

} // namespace

// ScriptContext stores these two counts when it is made. They must read the same records as
// expectSound and expectVibration, or the differences taken there would mean nothing.
std::size_t soundsStartedSoFar() { return AudioSource::played().size(); }
long vibrationsSoFar() { return Vibration::requestCount(); }

void addSenseCommands() {
    ScriptCommands::add({"where", {Arg::word("PATH")}, where, "prints the world position of the object at PATH"});
    // The run functions read their arguments by position, so the order in these entries has to
    // match the indexes used above: for expect-near 0 is PATH, 1 is X, 2 is Z and 3 is RADIUS.
    ScriptCommands::add({"expect-near",
                         {Arg::word("PATH"), Arg::number("X", "X (a number)"), Arg::number("Z", "Z (a number)"),
                          Arg::number("RADIUS", "RADIUS (a number >= 0)", 0)},
                         expectNear,
                         "the object at PATH is within RADIUS of (X, Z) on the ground"});
    ScriptCommands::add({"expect-sound",
                         {Arg::word("CLIP"), Arg::count("COUNT", "COUNT (a whole number >= 0)").orLeftOut()},
                         expectSound,
                         "the clip was started (exactly COUNT times) since the script began"});
    // COUNT is the first argument here but the second of expect-sound, hence has(0) in one
    // function and has(1) in the other.
    ScriptCommands::add({"expect-vibration",
                         {Arg::count("COUNT", "COUNT (a whole number >= 0)").orLeftOut()},
                         expectVibration,
                         "the device vibrated (exactly COUNT times) since the script began"});
}

} // namespace citydrive
