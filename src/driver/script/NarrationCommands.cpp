// Commands that tell a watcher what is going on.
#include "driver/demo/Narrator.h"
#include "driver/script/ScriptCommand.h"
#include "driver/script/ScriptCommandSets.h"

namespace citydrive {
namespace {

using Arg = ScriptArg;

// Among the narrator's lines when one is narrating (the demo), else on the script's output in
// the narrator's form ("[01:33] TEXT").
ScriptStep say(const ScriptLine& c, ScriptContext& ctx) {
    if (Narrator* n = Narrator::current()) {
        n->say(c.text(0));
    } else if (ctx.out()) {
        Narrator::sayOnto(ctx.out(), c.text(0));
    }
    return ScriptStep::next();
}

} // namespace

void addNarrationCommands() {
    ScriptCommands::add({"say", {Arg::text("TEXT")}, say, "prints TEXT with the game clock"});
}

} // namespace citydrive
