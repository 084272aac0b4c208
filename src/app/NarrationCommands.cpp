/*
 * Adds the say command, whose text goes to the current narrator, else to the script's output, and
 * nowhere when there is neither.
 */
#include "app/NarrationCommands.h"

#include <cmath>
#include <cstdio>

#include "app/Narrator.h"
#include "driver/script/ScriptCommand.h"
#include "engine/Time.h"

namespace citydrive {
namespace {
ScriptStep say(const ScriptLine& c, ScriptContext& ctx) {
    if (Narrator* n = Narrator::current()) {
        n->say(c.text(0));
    } else if (ctx.out()) {
        // Floored before the split into minutes and seconds: 75.9 gives 75, printed as [01:15].
        const long seconds = std::lround(std::floor(Time::time()));
        std::fprintf(ctx.out(), "[%02ld:%02ld] %s\n", seconds / 60, seconds % 60, c.text(0).c_str());
        std::fflush(ctx.out());
    }
    return ScriptStep::next();
}
} // namespace

void installNarrationScriptCommands() {
    ScriptCommands::add({"say", {ScriptArg::text("TEXT")}, say, "prints TEXT with the game clock"});
}

} // namespace citydrive
