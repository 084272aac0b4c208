/*
 * Registers the component's source, clip and PlayAudio under their names, so that scenes can refer
 * to them.
 */
#include "game/menus/MainMenuSoundEvent.h"

#include "engine/TypeBuilder.h"

namespace citydrive {

void MainMenuSoundEvent::describe(TypeBuilder<MainMenuSoundEvent>& t) {
    t.field("audioSource", &MainMenuSoundEvent::audioSource).field("audioClip", &MainMenuSoundEvent::audioClip).op("PlayAudio", &MainMenuSoundEvent::PlayAudio);
}

} // namespace citydrive
