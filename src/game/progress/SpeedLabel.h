#pragma once
// Shows the driven vehicle's speed in a text label as whole km/h followed by `suffix`
// ("42 KM/H"), read once per physics step (see MotionSpeed in DrivenVehicle.h).
#include <string>

#include "engine/Component.h"
#include "engine/ui/Text.h"
#include "game/vehicles/DrivenVehicle.h"

namespace citydrive {

class SpeedLabel : public Component {
public:
    CITYDRIVE_COMPONENT(SpeedLabel);
    Ref<Text> label;
    Ref<Transform> vehicle;
    std::string suffix = " KM/H";

    static void describe(TypeBuilder<SpeedLabel>& t);

protected:
    void fixedUpdate() override;
    void update() override;

private:
    MotionSpeed motion_;
    Ref<Transform> lastFound_;
};

} // namespace citydrive
