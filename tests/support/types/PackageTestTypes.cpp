// The packages suite's component types: the packages' and the engine's.
#include "packages/PackageTypes.h"
#include "support/TestTypes.h"

namespace citydrive::test {

void registerTestTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    registerPackageTypes();
}

} // namespace citydrive::test
