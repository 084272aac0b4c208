#pragma once
namespace citydrive {
// Registers the progress and economy components: the gameplay screen and its minimap, the
// garage, road coins and jumps, the profile and world-wide ranking, the daily reward credit.
void registerProgressTypes();
} // namespace citydrive
