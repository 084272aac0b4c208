#pragma once
namespace citydrive {
// Registers the engine's own component types (interface widgets, audio, rendering).
void registerEngineTypes();
// Each engine module registers its own types.
void registerUiTypes();
void registerAudioTypes();
void registerRenderTypes();
} // namespace citydrive
