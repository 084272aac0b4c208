#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"

namespace citydrive {

void AnimationSystem::ensureRunning() {
    static AnimationSystem instance;
    FrameLoop::addSystem(&instance); // no-op when already there
}

void AnimationSystem::afterLateUpdate(float) {
    // A copy: animation events may switch animators on or off while the list is walked.
    const auto animators = Animator::all();
    for (Animator* a : animators)
        if (a->isActiveAndEnabled()) a->step(a->frameDeltaTime());
}

} // namespace citydrive
