#pragma once
namespace citydrive {
// Registers the game's advertising components (the ad manager and its unlocks, the ad timer,
// the second video service's handler, the pause hook), each added here with its class.
void registerAdTypes();
} // namespace citydrive
