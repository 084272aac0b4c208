#pragma once
namespace citydrive {
// Registers every component type of the game (and of the layers below it).
void registerGameTypes();
} // namespace citydrive
