#pragma once
namespace citydrive {
// Registers the animation components (Animator).
void registerAnimationTypes();
} // namespace citydrive
