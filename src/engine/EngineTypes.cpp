#include "engine/EngineTypes.h"

namespace citydrive {
void registerEngineTypes() {
    registerUiTypes();
    registerAudioTypes();
    registerRenderTypes();
}
} // namespace citydrive
