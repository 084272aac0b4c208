/*
 * Adds the Animator component to the type registry.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/TypeBuilder.h"
#include "engine/animation/Animator.h"

namespace citydrive {
void registerAnimationTypes() { TypeRegistry::add<Animator>(); }
} // namespace citydrive
