#pragma once
namespace citydrive {
// Declares the platform's settings (the gamepad bindings): the platform's registration entry
// point, which the app calls when it has a window.
void declarePlatformSettings();
} // namespace citydrive
