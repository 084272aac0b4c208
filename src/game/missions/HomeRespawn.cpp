#include "game/missions/HomeRespawn.h"

#include "engine/TypeBuilder.h"
#include "game/missions/MissionObjects.h"

namespace citydrive {

void HomeRespawn::describe(TypeBuilder<HomeRespawn>& t) { t.field("Home", &HomeRespawn::Home); }

void HomeRespawn::onEnable() { startRoutine(CreateHome()); }

Routine HomeRespawn::CreateHome() {
    co_await waitSeconds(3);
    GameObject* home = Home.get();
    if (!home) {
        missions::warnMissing(*this, "Home");
    } else {
        home->setActive(true);
        if (Component* trigger = missions::sphereTrigger(*home)) trigger->setEnabled(true);
        else missions::warnMissing(*this, "Home's SphereCollider");
        if (Transform* marker = home->transform().child(0)) marker->gameObject().setActive(true);
        else missions::warnMissing(*this, "Home's marker (first child)");
    }
    // Hiding this object ends the routine; the next completion shows it and starts a new one.
    gameObject().setActive(false);
}

} // namespace citydrive
