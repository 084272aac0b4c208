/*
 * Turns trigger volume events into animator triggers through one shared counter, inside_. Enter
 * and exit move the counter, and only its steps from 0 to 1 and from 1 to 0 reach fire(), which
 * plays the sound before setting the trigger. Two overlapping passers-by take it through 1, 2, 1,
 * 0, so the door opens once and closes once.
 */
#include "game/props/DoorAnimation.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TypeBuilder.h"
#include "engine/audio/AudioSource.h"

namespace citydrive {

void DoorAnimation::start() {
    if (!animator) animator = getComponent<Animator>();
}

void DoorAnimation::onDisable() { inside_ = 0; }

void DoorAnimation::onTriggerEnter(Collider&) {
    if (++inside_ == 1) fire(onTriggerEnterParameterName, OpenSound);
}

void DoorAnimation::onTriggerExit(Collider&) {
    // An exit can still arrive after onDisable has zeroed the count. Counting it would give -1,
    // and the next entry would then reach 0 instead of 1 and not open the door.
    if (inside_ <= 0) return;
    if (--inside_ == 0) fire(onTriggerExitParameterName, CloseSound);
}

void DoorAnimation::fire(const std::string& trigger, const AudioClipPtr& sound) {
    if (trigger.empty()) return;
    if (sound) {
        if (auto* source = getComponent<AudioSource>()) source->playOneShot(sound);
        else Log::warning("DoorAnimation on " + gameObject().path() + ": no audio source for its sound");
    }
    if (Animator* a = animator.get()) a->setTrigger(trigger);
    else Log::warning("DoorAnimation on " + gameObject().path() + ": no animator to fire \"" + trigger + "\"");
}

void DoorAnimation::describe(TypeBuilder<DoorAnimation>& t) {
    t.field("animator", &DoorAnimation::animator)
        .field("onTriggerEnterParameterName", &DoorAnimation::onTriggerEnterParameterName)
        .field("onTriggerExitParameterName", &DoorAnimation::onTriggerExitParameterName)
        .field("OpenSound", &DoorAnimation::OpenSound)
        .field("CloseSound", &DoorAnimation::CloseSound);
}

} // namespace citydrive
