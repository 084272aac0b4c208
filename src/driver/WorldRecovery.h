#pragma once
// What is done with a body the physics brought back inside the world (see WorldBounds):
// whoever the player moves now (movedByPlayer: the hero, the dog, the ridden bike, or the
// car) goes back to the road nearest where it left the world (the scene's road graph, which
// only this layer reads), facing along that road, dropped from a small height at rest. A
// character stands beside the road (on the pavement, the right-hand side first, else the
// left, else on the road itself when both are blocked); a bike is stood up on its wheels
// with its rider posed, not crashed, as the F key does; the car drops onto its wheels. The
// player keeps moving it: nothing is mounted, dismounted or switched. Anything else (props,
// traffic, a parked car or bike), and everything in a scene without roads, stays where the
// physics put it back (where it first was, at rest). Installed with the driver's types
// (registerDriverTypes), so in every run of the game.
namespace citydrive {

// Installs the recovery (once per process).
void installWorldRecovery();

} // namespace citydrive
