// Commands that let time pass and play the controls as a player would.
#include "driver/script/ScriptCommand.h"
#include "driver/script/ScriptCommandSets.h"
#include "driver/script/ScriptObjects.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"

namespace citydrive {
namespace {

using Arg = ScriptArg;

// A wait of 0 lets no frame pass while the game runs: the runner goes straight on to the next
// command.
ScriptStep wait(const ScriptLine& c, ScriptContext&) { return ScriptStep::waitSeconds(c.number(0)); }

// The entry caps N at the largest int, so the cast loses nothing. With N = 0 the runner goes on at
// once.
ScriptStep frames(const ScriptLine& c, ScriptContext&) { return ScriptStep::runFrames(static_cast<int>(c.count(0))); }

ScriptStep press(const ScriptLine& c, ScriptContext& ctx) {
    Input::setKey(c.key(0), true);
    // Queued rather than done here, because the frame this command asks for must still see the key
    // down. The runner takes the queue at the start of its next beforeFrame, before another
    // command runs, so a second press of the same key starts from a key that is up.
    ctx.releaseBeforeNextFrame(c.key(0));
    return ScriptStep::runFrames(1);
}

// No frame passes here, so several holds in a row go down before the same frame.
ScriptStep hold(const ScriptLine& c, ScriptContext&) {
    Input::setKey(c.key(0), true);
    return ScriptStep::next();
}

ScriptStep release(const ScriptLine& c, ScriptContext&) {
    Input::setKey(c.key(0), false);
    return ScriptStep::next();
}

ScriptStep axis(const ScriptLine& c, ScriptContext&) {
    // "off" is tested on the text, because the word leaves the number at 0, which would otherwise
    // hold the axis at 0.
    if (c.text(1) == "off")
        Input::clearAxisOverride(c.text(0));
    else
        Input::setAxisOverride(c.text(0), static_cast<float>(c.number(1)));
    return ScriptStep::next();
}

ScriptStep button(const ScriptLine& c, ScriptContext&) {
    Input::pressButton(c.text(0));
    return ScriptStep::runFrames(1);
}

ScriptStep click(const ScriptLine& c, ScriptContext&) {
    const std::string& path = c.text(0);
    GameObject* g = scriptObject(path);
    // The checks go from the object to its button, so the failure names the first thing that stops
    // the click: no object, hidden, no button, or not interactable.
    if (!g) return ScriptStep::fail("no object at " + path);
    if (!g->activeInHierarchy()) return ScriptStep::fail(path + " is hidden");
    auto* b = g->getComponent<Button>();
    if (!b) return ScriptStep::fail(path + " has no button");
    if (!b->isActiveAndEnabled() || !b->interactable)
        return ScriptStep::fail("the button of " + path + " is not interactable");
    b->click();
    // One frame runs before the next command looks at what the click did.
    return ScriptStep::runFrames(1);
}

} // namespace

void addInputCommands() {
    ScriptCommands::add({"wait",
                         {Arg::number("SECONDS", "seconds (a number >= 0)", 0)},
                         wait,
                         "runs frames until SECONDS of game time have passed"});
    ScriptCommands::add({"frames", {Arg::count("N", "a whole number >= 0")}, frames, "runs N frames"});
    ScriptCommands::add({"press", {Arg::key("KEY")}, press, "the key goes down for one frame"});
    ScriptCommands::add({"hold", {Arg::key("KEY")}, hold, "the key goes down and stays down"});
    ScriptCommands::add({"release", {Arg::key("KEY")}, release, "the key goes up"});
    ScriptCommands::add({"axis",
                         {Arg::word("NAME"), Arg::number("VALUE", "a value from -1 to 1, or off", -1, 1).orWord("off")},
                         axis,
                         "holds a named axis at VALUE, or lets go of it (off)"});
    ScriptCommands::add({"button", {Arg::word("NAME")}, button, "the named input button goes down for one frame"});
    ScriptCommands::add({"click", {Arg::word("PATH")}, click, "clicks the button on the shown object at PATH"});
}

} // namespace citydrive
