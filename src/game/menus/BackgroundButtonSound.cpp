/*
 * Keeps one click-sound component alive across scenes and connects it to each new scene's
 * "StartButton".
 */
#include "game/menus/BackgroundButtonSound.h"

#include "engine/TypeBuilder.h"
#include "engine/World.h"
#include "engine/ui/Button.h"

namespace citydrive {

void BackgroundButtonSound::describe(TypeBuilder<BackgroundButtonSound>& t) {
    t.field("audiosource", &BackgroundButtonSound::audiosource)
        .field("audioClip", &BackgroundButtonSound::audioClip)
        .op("PlaySound", &BackgroundButtonSound::PlaySound);
}

void BackgroundButtonSound::start() {
    if (BackgroundButtonSound* registered = instance.get().get(); registered && registered != this) {
        // The survivor hooks the button first, because this copy and its object are about to go.
        registered->hookStartButton();
        World::destroy(&gameObject());
        return;
    }
    instance = Ref<BackgroundButtonSound>(this);
    World::dontDestroyOnLoad(gameObject());
    hookStartButton();
}

void BackgroundButtonSound::hookStartButton() {
    GameObject* found = World::find("StartButton");
    // Stored even when null, so no reference to an earlier scene's button remains.
    startButton = found;
    auto* button = found ? found->getComponent<Button>() : nullptr;
    if (!button) return;
    // The button may outlive this component, so the listener holds a Ref and checks it on each
    // click.
    Ref<BackgroundButtonSound> self(this);
    button->onClick.addListener([self] {
        if (auto* s = self.get()) s->PlaySound();
    });
}

void BackgroundButtonSound::PlaySound() {
    if (auto* a = audiosource.get()) a->playOneShot(audioClip);
}

} // namespace citydrive
