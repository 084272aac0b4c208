// The platform suite's types and settings: the game's types (its tests draw the game's real
// scenes) and the platform's own settings (the gamepad bindings).
#include "game/GameTypes.h"
#include "platform/PlatformSettings.h"
#include "support/TestTypes.h"

namespace citydrive::test {

void registerTestTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    registerGameTypes();
    declarePlatformSettings();
}

} // namespace citydrive::test
