#pragma once
namespace citydrive {
// Registers the character package's components (CharacterMover).
void registerCharacterTypes();
} // namespace citydrive
