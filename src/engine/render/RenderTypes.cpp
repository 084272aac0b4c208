#include "engine/EngineTypes.h"

namespace citydrive {
void registerRenderTypes() {}
} // namespace citydrive
