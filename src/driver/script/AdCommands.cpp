// Commands that play the ads as a player would: how the next full-screen ads end, and the ad
// manager's debug panel.
#include "driver/script/ScriptCommand.h"
#include "driver/script/ScriptCommandSets.h"
#include "game/ads/AdMobManager.h"
#include "packages/ads/HouseAds.h"

namespace citydrive {
namespace {

using Arg = ScriptArg;

ScriptStep ad(const ScriptLine& c, ScriptContext&) {
    const std::string& how = c.text(0);
    // Reading the script has already refused any word but the entry's three, so the last branch
    // stands for "fail" alone. A word added to the entry without a branch here would queue Fail as
    // well.
    HouseAds::queueOutcome(how == "complete" ? HouseAdOutcome::Complete
                           : how == "skip"   ? HouseAdOutcome::Skip
                                             : HouseAdOutcome::Fail);
    return ScriptStep::next();
}

ScriptStep adPanel(const ScriptLine& c, ScriptContext&) {
    AdMobManager* manager = AdMobManager::_AdMobInstance.get().get();
    // Whether there is a manager is known only while the game runs, so it is tested here and not
    // when the script is read; the script then fails with a reason before the pointer is used.
    if (!manager) return ScriptStep::fail("the scene has no ad manager");
    // The entry admits only "on" and "off", so "off" gives false.
    manager->isDebug = c.text(0) == "on";
    return ScriptStep::next();
}

} // namespace

void addAdCommands() {
    ScriptCommands::add({"ad",
                         {Arg::choice("OUTCOME", {"complete", "skip", "fail"})},
                         ad,
                         "decides how the next full-screen ad ends: watched to the end, closed as soon as it "
                         "can be, or failing to play"});
    ScriptCommands::add({"ad-panel",
                         {Arg::choice("SWITCH", {"on", "off"})},
                         adPanel,
                         "shows or hides the debug panel of the scene's ad manager"});
}

} // namespace citydrive
