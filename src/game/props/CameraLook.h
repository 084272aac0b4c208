#pragma once
// A sign that keeps turning about its vertical axis to face the main camera: when the scene
// starts it finds the object tagged "MainCamera", and every frame it looks at the point with
// the camera's x and z at its own height, so it never tilts. With the camera straight above
// (or below) it there is no way to turn to: it keeps its heading. When the camera it found is
// put away (the player gets into or out of a vehicle) it finds the one now shown.
#include "engine/Component.h"

namespace citydrive {

class CameraLook : public Component {
public:
    CITYDRIVE_COMPONENT(CameraLook);
    Ref<Transform> target;

    static void describe(TypeBuilder<CameraLook>& t);

protected:
    void start() override;
    void update() override;
};

} // namespace citydrive
