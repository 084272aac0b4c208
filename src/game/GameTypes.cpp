#include "game/GameTypes.h"

#include "packages/PackageTypes.h"

namespace citydrive {
void registerGameTypes() { registerPackageTypes(); }
} // namespace citydrive
