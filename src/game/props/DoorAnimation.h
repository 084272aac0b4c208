#pragma once
// A door (or gate) that opens for whatever comes into its trigger volume and closes behind it,
// by firing named triggers of its animator with a sound from the object's audio source:
// entering plays OpenSound once and fires onTriggerEnterParameterName, leaving plays CloseSound
// and fires onTriggerExitParameterName (an empty name: that half does nothing).
//
// It counts who is inside (each collider, whatever its tag): it opens when the first comes in
// and closes only when the last has left, so a second passer-by is not shut in by the first
// one leaving. Switching the door's object off forgets who was inside.
#include <string>

#include "engine/Component.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"

namespace citydrive {

class DoorAnimation : public Component {
public:
    CITYDRIVE_COMPONENT(DoorAnimation);
    Ref<Animator> animator;
    std::string onTriggerEnterParameterName;
    std::string onTriggerExitParameterName;
    AudioClipPtr OpenSound;
    AudioClipPtr CloseSound;

    int inside() const { return inside_; }

    static void describe(TypeBuilder<DoorAnimation>& t);

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

protected:
    void start() override;
    void onDisable() override;

private:
    void fire(const std::string& trigger, const AudioClipPtr& sound);

    int inside_ = 0;
};

} // namespace citydrive
