#pragma once
namespace citydrive {
// Registers the menu components (main menu, mode selection, loading screen, menu sounds, the
// exit window and scene links).
void registerMenuTypes();
} // namespace citydrive
