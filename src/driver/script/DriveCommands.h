#pragma once
// Script commands for driving the city (see docs/scripting.md):
//   teleport PATH X Y Z [YAW]   moves an object (a car with its physics body) to a point
//   autopilot on|off            drives the player's car to the shown checkpoint, or stops
//   autopilot to X Z            drives it to a point on the roads and stops there
namespace citydrive {

// Adds the commands to the script language (once per process).
void installDriveScriptCommands();

} // namespace citydrive
