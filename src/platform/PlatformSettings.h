#pragma once
namespace citydrive {
// Declares the platform's settings (the gamepad bindings): the platform's registration entry
// point, which the app calls at boot. It and the settings it declares are built into the game
// binary, not the window module, so a headless run knows them too.
void declarePlatformSettings();
} // namespace citydrive
