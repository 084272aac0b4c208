#pragma once
namespace citydrive {
// Registers the engine's own component types (interface widgets, audio, rendering) and
// declares its settings (the input bindings, the master volume, the graphics quality).
void registerEngineTypes();
// Each engine module registers its own types.
void registerUiTypes();
void registerAudioTypes();
void registerRenderTypes();
} // namespace citydrive
