#pragma once
// The script command `say TEXT`: prints TEXT with the game clock, among the narrator's lines
// when one is narrating (the demo), else on the script's output.
namespace citydrive {

void installNarrationScriptCommands();

} // namespace citydrive
