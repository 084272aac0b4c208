// The driver suite's component types and script commands: the driver's, the game's and below.
#include "driver/DriverTypes.h"
#include "support/TestTypes.h"

namespace citydrive::test {

void registerTestTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    registerDriverTypes();
}

} // namespace citydrive::test
