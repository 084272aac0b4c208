#include "game/vehicles/PlayerMover.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/characters/CharacterFollowCamera.h"
#include "game/vehicles/BikeCamera.h"
#include "game/vehicles/DrivenVehicle.h"

namespace citydrive {

Transform* movedByPlayer() {
    // Found through the world's index of shown components: the cost is that of the few
    // cameras there are, whatever the size of the scene.
    for (CharacterFollowCamera* rig : World::findObjectsOfType<CharacterFollowCamera>())
        if (Transform* t = rig->target.get(); t && t->gameObject().activeInHierarchy()) return t;
    for (BikeCamera* camera : World::findObjectsOfType<BikeCamera>()) {
        if (!camera->enabled()) continue;
        if (GameObject* bike = camera->target.get(); bike && bike->activeInHierarchy()) return &bike->transform();
    }
    return drivenVehicle();
}

} // namespace citydrive
