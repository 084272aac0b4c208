// The app suite's types: everything the game registers when it boots.
#include "app/Boot.h"
#include "support/TestTypes.h"

namespace citydrive::test {

void registerTestTypes() { registerAllTypes(); }

} // namespace citydrive::test
