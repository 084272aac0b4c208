#pragma once
// One checkpoint of a checkpoint chain: a trigger volume that reports a car driving through
// it to its chain (the handler first, then the advance), and advances the chain on its own
// when the chain's player comes within `radius`.
#include "engine/Component.h"

namespace citydrive {

class WaypointController;

class Waypoint : public Component {
public:
    CITYDRIVE_COMPONENT(Waypoint);
    int radius = 0;
    Ref<WaypointController> waypointController;
    int waypointNumber = 0; // place in the chain, from 1
    Ref<GameObject> checkPointCount;

    void onTriggerEnter(Collider& other) override;

    static void describe(TypeBuilder<Waypoint>& t);

protected:
    void start() override;
    void update() override;
};

} // namespace citydrive
