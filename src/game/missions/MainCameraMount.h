#pragma once
// Carries its children in front of the camera the player sees through, whichever that is (on
// foot, in the car, on a bike): once every camera has moved for the frame it takes the main
// camera's position and rotation. It does that in the interface step, which comes after all
// the late frame steps (where the cameras move) whatever their order, and before drawing. The mission and race arrows hang on it, so that they are in
// view whether the car camera, the on-foot camera or a bike camera is on.
#include "engine/Component.h"
#include "engine/render/Camera.h"

namespace citydrive {

class MainCameraMount : public Component {
public:
    CITYDRIVE_COMPONENT(MainCameraMount);
    static void describe(TypeBuilder<MainCameraMount>&) {}

    void onGui() override;

private:
    Ref<Camera> camera_;
};

} // namespace citydrive
