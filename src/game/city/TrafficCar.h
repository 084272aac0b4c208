#pragma once
// One car of the city's traffic: it tells its Traffic (the object it was made under) when
// something hits it, so that a hard hit by a moving body knocks it out of its lane.
#include "engine/Component.h"

namespace citydrive {

class TrafficCar : public Component {
public:
    CITYDRIVE_COMPONENT(TrafficCar);

    static void describe(TypeBuilder<TrafficCar>& t);

    void onCollisionEnter(const Collision& collision) override;
};

} // namespace citydrive
