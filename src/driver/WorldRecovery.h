#pragma once
// What is done with a body the physics brought back inside the world (see WorldBounds): the
// player's vehicle goes onto the road nearest where it left the world (the scene's road graph,
// which only this layer reads), upright, facing along that road, at rest. Anything else, and
// everything in a scene without roads, stays where the physics put it back (where it first
// was). Installed with the driver's types (registerDriverTypes), so in every run of the game.
namespace citydrive {

// Installs the recovery (once per process).
void installWorldRecovery();

} // namespace citydrive
