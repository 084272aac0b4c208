/*
 * Registers the source, the clip and PlayAudio by name, which lets scene data set them and call
 * the operation.
 */
#include "game/menus/SelectionModeSoundEvent.h"

#include "engine/TypeBuilder.h"

namespace citydrive {

void SelectionModeSoundEvent::describe(TypeBuilder<SelectionModeSoundEvent>& t) {
    t.field("audioSource", &SelectionModeSoundEvent::audioSource).field("audioClip", &SelectionModeSoundEvent::audioClip).op("PlayAudio", &SelectionModeSoundEvent::PlayAudio);
}

} // namespace citydrive
