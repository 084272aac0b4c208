/*
 * Copies the main camera's pose onto this object; when no main camera is found, the last pose
 * stays.
 */
#include "game/missions/MainCameraMount.h"

#include "engine/GameObject.h"
#include "engine/render/Camera.h"

namespace citydrive {

void MainCameraMount::onGui() {
    if (const Camera* cam = Camera::main(camera_)) {
        const Transform& t = cam->transform();
        transform().setPositionAndRotation(t.position(), t.rotation());
    }
}

} // namespace citydrive
