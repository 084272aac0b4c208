// The engine suite's component types: the engine's own and its physics module's.
#include "engine/EngineTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "support/TestTypes.h"

namespace citydrive::test {

void registerTestTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    registerEngineTypes();
    registerPhysicsTypes();
}

} // namespace citydrive::test
