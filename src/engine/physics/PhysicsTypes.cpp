#include "engine/physics/PhysicsTypes.h"

namespace citydrive {
void registerPhysicsTypes() {}
} // namespace citydrive
