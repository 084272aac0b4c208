#include "game/props/CameraLook.h"

#include "engine/GameObject.h"
#include "engine/TypeBuilder.h"
#include "engine/World.h"

namespace citydrive {

void CameraLook::start() {
    GameObject* camera = World::findWithTag("MainCamera");
    target = camera ? &camera->transform() : nullptr;
}

void CameraLook::update() {
    // The City has a camera on foot and one in the car, one shown at a time: once the one
    // found is put away the sign looks for the camera now on.
    if (const Transform* t = target.get(); t && !t->gameObject().activeInHierarchy()) start();
    const Transform* t = target.get();
    if (!t) return;
    const Vec3 own = transform().position(), at = t->position();
    const Vec3 level(at.x, own.y, at.z);
    if (glm::length(Vec2(level.x - own.x, level.z - own.z)) < 1e-4f) return;
    transform().lookAt(level);
}

void CameraLook::describe(TypeBuilder<CameraLook>& t) { t.field("target", &CameraLook::target); }

} // namespace citydrive
