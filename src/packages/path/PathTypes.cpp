/*
 * Makes PathCreator known to the engine's type registry.
 */
#include "packages/path/PathTypes.h"

#include "engine/TypeBuilder.h"
#include "packages/path/PathCreator.h"

namespace citydrive {
void registerPathTypes() { TypeRegistry::add<PathCreator>(); }
} // namespace citydrive
