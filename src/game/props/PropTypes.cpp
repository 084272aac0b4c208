#include "game/props/PropTypes.h"

namespace citydrive {

// The props folder has no component yet.
void registerPropTypes() {}

} // namespace citydrive
