// The game suite's component types: the game's and those of the layers below it (no driver).
#include "game/GameTypes.h"
#include "support/TestTypes.h"

namespace citydrive::test {

void registerTestTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    registerGameTypes();
}

} // namespace citydrive::test
