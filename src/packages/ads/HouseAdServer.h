#pragma once
// The house ad networks' clock: on the house ads' overlay, it runs their due load timers
// every frame (HouseAds::tick), on unscaled time, so loads finish while an ad holds game time.
#include "engine/Component.h"

namespace citydrive {

class HouseAdServer : public Component {
public:
    CITYDRIVE_COMPONENT(HouseAdServer);
    static void describe(TypeBuilder<HouseAdServer>& t);

protected:
    void update() override;
};

} // namespace citydrive
