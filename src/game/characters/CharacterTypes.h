#pragma once
namespace citydrive {
// Registers the game's on-foot components (hero and dog control, character sounds), each added
// here with its class. (registerCharacterTypes is the character package's.)
void registerGameCharacterTypes();
} // namespace citydrive
