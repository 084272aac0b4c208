#pragma once
// Keeps a two-wheeler upright when its BikeController does not: in the air it levels roll and
// pitch, and on the ground it rights the roll while the controller is disabled or missing (a
// bicycle pushed off, a parked bike). It lets a crashed bike fall.
#include "engine/Component.h"

namespace citydrive {

class BikeController;

class AutoLeveller : public Component {
public:
    CITYDRIVE_COMPONENT(AutoLeveller);
    Ref<BikeController> controller;  // empty: the one on the same object
    float stiffness = 25;            // 1/s^2 towards upright
    float damping = 8;               // 1/s
    bool levelPitchInAir = true;

    static void describe(TypeBuilder<AutoLeveller>& t);

protected:
    void awake() override;
    void fixedUpdate() override;
};

} // namespace citydrive
