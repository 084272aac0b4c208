#include "engine/EngineTypes.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/audio/MasterVolume.h"

namespace citydrive {
void registerEngineTypes() {
    registerUiTypes();
    registerAudioTypes();
    registerRenderTypes();
    registerAnimationTypes();
    // The engine's settings, declared by the modules that own them.
    Input::declareSettings();
    MasterVolume::declareSettings();
    QualitySettings::declareSettings();
}
} // namespace citydrive
