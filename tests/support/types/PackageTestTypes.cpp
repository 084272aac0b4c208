// The packages suite's component types: the packages' and the engine's.
#include "engine/physics/Physics.h"
#include "packages/PackageTypes.h"
#include "support/TestWorld.h"

namespace citydrive::test {

void registerTestTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    registerPackageTypes();
    Physics::install();
}

} // namespace citydrive::test
