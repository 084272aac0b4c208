#pragma once
// Re-arms the mission start point after a completed mission: each time its object is shown
// it waits 3 seconds, then shows the start point with its trigger and marker and hides itself.
#include "engine/Component.h"
#include "engine/Routine.h"

namespace citydrive {

class HomeRespawn : public Component {
public:
    CITYDRIVE_COMPONENT(HomeRespawn);
    Ref<GameObject> Home; // the start point: LevelManager, its sphere trigger, its marker as first child

    // The re-arm routine, created bound to this respawner and not yet started.
    Routine CreateHome();

    static void describe(TypeBuilder<HomeRespawn>& t);

protected:
    void onEnable() override;
};

} // namespace citydrive
