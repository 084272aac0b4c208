/*
 * Adds the on-foot component classes to the type registry in a single call.
 */
#include "game/characters/CharacterTypes.h"

#include "engine/TypeBuilder.h"
#include "game/characters/CharacterFollowCamera.h"
#include "game/characters/CharacterSounds.h"
#include "game/characters/CorvanPlayerMovement.h"
#include "game/characters/FixedJoystick.h"
#include "game/characters/ThirdPersonCharacter.h"
#include "game/characters/ThirdPersonUserControl.h"

namespace citydrive {

// add is instantiated with the class itself, so a new component needs its header included above as
// well as a line here.
void registerGameCharacterTypes() {
    TypeRegistry::add<ThirdPersonCharacter>();
    TypeRegistry::add<ThirdPersonUserControl>();
    TypeRegistry::add<CorvanSound>();
    TypeRegistry::add<PeskoDogSound>();
    TypeRegistry::add<DogAnimation>();
    TypeRegistry::add<FixedJoystick>();
    TypeRegistry::add<CorvanPlayerMovement>();
    TypeRegistry::add<CharacterFollowCamera>();
}

} // namespace citydrive
