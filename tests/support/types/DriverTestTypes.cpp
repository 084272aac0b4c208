// The driver suite's component types and script commands: the driver's, the game's and below.
#include "driver/DriverTypes.h"
#include "engine/physics/Physics.h"
#include "support/TestWorld.h"

namespace citydrive::test {

void registerTestTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    registerDriverTypes();
    Physics::install();
}

} // namespace citydrive::test
