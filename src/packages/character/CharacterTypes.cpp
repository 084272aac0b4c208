/*
 * Hooks CharacterMover into the engine's type registry with a single call.
 */
#include "packages/character/CharacterTypes.h"

#include "engine/TypeBuilder.h"
#include "packages/character/CharacterMover.h"

namespace citydrive {
void registerCharacterTypes() { TypeRegistry::add<CharacterMover>(); }
} // namespace citydrive
