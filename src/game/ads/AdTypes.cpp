#include "game/ads/AdTypes.h"

namespace citydrive {

// The ads folder has no component yet.
void registerAdTypes() {}

} // namespace citydrive
