#pragma once
namespace citydrive {
// Registers the game's component types and the driver's own (the autopilot),
// and adds the driver's commands to the script language. Once per process; tests call it too.
void registerDriverTypes();
} // namespace citydrive
