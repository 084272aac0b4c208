/*
 * Adds OnScreenControl to the engine's type registry, nothing more.
 */
#include "packages/input/InputTypes.h"

#include "engine/TypeBuilder.h"
#include "packages/input/OnScreenControl.h"

namespace citydrive {
void registerInputTypes() { TypeRegistry::add<OnScreenControl>(); }
} // namespace citydrive
