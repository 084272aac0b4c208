#pragma once
// The bike's speed and gear labels, every frame while it has a controller: the speed in the
// controller's display unit rounded to the nearest whole number, halves to the even one (12.5
// shows 12, 13.5 shows 14), then " Kmph" or " Mph" by the controller's km/h switch; the gear
// as "Gear " and the controller's gear counted from 1. Without a controller the labels keep
// what the scene put in them.
#include "engine/Component.h"

#include <string>

namespace citydrive {

class BikeController;
class Text;

class Speedometer : public Component {
public:
    CITYDRIVE_COMPONENT(Speedometer);
    Ref<BikeController> controller;
    Ref<Text> mph;
    Ref<Text> gear;

    // The speed label for a shown speed.
    static std::string speedText(float shown, bool kmh);

    static void describe(TypeBuilder<Speedometer>& t);

protected:
    void update() override;
};

} // namespace citydrive
