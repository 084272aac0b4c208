// The game suite's component types: the game's and those of the layers below it (no driver).
#include "engine/physics/Physics.h"
#include "game/GameTypes.h"
#include "support/TestWorld.h"

namespace citydrive::test {

void registerTestTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    registerGameTypes();
    Physics::install();
}

} // namespace citydrive::test
