// The app suite's (and the platform suite's) types: everything the game registers when it boots.
#include "app/Boot.h"
#include "support/TestWorld.h"

namespace citydrive::test {

void registerTestTypes() { registerAllTypes(); }

} // namespace citydrive::test
