/*
 * Turns the stored mode into active flags on three object lists once, as the scene wakes.
 * ApplyMode can run again later with another mode, and it does not write that mode to the store.
 */
#include "game/progress/ModeObjects.h"

#include "engine/GameObject.h"
#include "engine/TypeBuilder.h"
#include "engine/prefs/Prefs.h"
#include "game/state/SavedKeys.h"

namespace citydrive {

void ModeObjects::awake() { ApplyMode(Prefs::getInt(keys::Mode, 0)); }

void ModeObjects::ApplyMode(int mode) {
    // Off first, then on, so an object listed for two modes ends up on for either.
    const std::vector<Ref<GameObject>>* lists[] = {&storyObjects, &checkpointObjects, &freeRideObjects};
    // Modes count from 1 and lists from 0: mode 2 spares lists[1] and switches off lists[0] and
    // lists[2].
    for (int i = 0; i < 3; ++i)
        if (i + 1 != mode)
            for (const auto& o : *lists[i])
                if (o) o->setActive(false);
    if (mode >= 1 && mode <= 3)
        for (const auto& o : *lists[mode - 1])
            if (o) o->setActive(true);
}

void ModeObjects::describe(TypeBuilder<ModeObjects>& t) {
    t.field("storyObjects", &ModeObjects::storyObjects)
        .field("checkpointObjects", &ModeObjects::checkpointObjects)
        .field("freeRideObjects", &ModeObjects::freeRideObjects)
        .op("ApplyMode", &ModeObjects::ApplyMode);
}

} // namespace citydrive
