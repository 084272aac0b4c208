#include "game/characters/CharacterTypes.h"

namespace citydrive {

// The characters folder has no component yet.
void registerGameCharacterTypes() {}

} // namespace citydrive
