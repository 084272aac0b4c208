#pragma once
// The menus' click sound. The first one started registers itself and survives scene changes;
// a later copy (the menu entered again) is destroyed, handing its scene's "StartButton" to
// the registered one so that button still clicks.
#include "engine/Component.h"
#include "engine/ProcessValue.h"
#include "engine/audio/AudioSource.h"

namespace citydrive {

class BackgroundButtonSound : public Component {
public:
    CITYDRIVE_COMPONENT(BackgroundButtonSound);
    Ref<AudioSource> audiosource;
    AudioClipPtr audioClip;
    Ref<GameObject> startButton;

    static inline ProcessValue<Ref<BackgroundButtonSound>> instance{};

    void PlaySound();

    static void describe(TypeBuilder<BackgroundButtonSound>& t);

protected:
    void start() override;

private:
    // Finds the shown "StartButton" and makes its clicks play this component's clip.
    void hookStartButton();
};

} // namespace citydrive
