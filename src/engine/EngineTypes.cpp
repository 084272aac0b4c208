#include "engine/EngineTypes.h"
#include "engine/animation/AnimationTypes.h"

namespace citydrive {
void registerEngineTypes() {
    registerUiTypes();
    registerAudioTypes();
    registerRenderTypes();
    registerAnimationTypes();
}
} // namespace citydrive
