#pragma once
namespace citydrive {
// Registers the world props and effects (punch tiles, light and texture animation, screen
// indicators, dents and breakables, ambient animations, the magazine display), each added here
// with its class.
void registerPropTypes();
} // namespace citydrive
