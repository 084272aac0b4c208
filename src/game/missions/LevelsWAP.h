#pragma once
// The gate between the city and the airport: every vehicle passing through shows one area and
// hides the other, alternately (the first pass shows the airport).
#include "engine/Component.h"

namespace citydrive {

class LevelsWAP : public Component {
public:
    CITYDRIVE_COMPONENT(LevelsWAP);
    Ref<GameObject> airport;
    Ref<GameObject> city;
    bool oneTime = false; // the airport is the area shown after the last pass

    void onTriggerEnter(Collider& other) override;
    void onCollisionEnter(const Collision& collision) override;

    static void describe(TypeBuilder<LevelsWAP>& t);
};

} // namespace citydrive
