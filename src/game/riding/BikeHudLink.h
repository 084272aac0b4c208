#pragma once
// The City's bike HUD follows the bike the hero rides: whenever he gets on the motorbike or
// the bicycle (or off), the recovery keys, the speedometer and the nitrous gauge are pointed
// at that bike (the nitrous gauge shows only for a bike with nitrous), the bike choice button
// shows only on the motorbike (the models to choose from are the motorbike's; the bicycle is
// one) and the choice panel is closed. Reads the vehicle entry system's state every frame;
// changes nothing else.
#include "engine/Component.h"

namespace citydrive {

class CarSittingSystem;
class KeyBoardShortCuts;
class NitrousUI;
class Speedometer;

class BikeHudLink : public Component {
public:
    CITYDRIVE_COMPONENT(BikeHudLink);
    Ref<CarSittingSystem> sittingSystem;
    Ref<KeyBoardShortCuts> shortCuts;
    Ref<Speedometer> speedo;
    Ref<NitrousUI> nitrousUI;
    Ref<GameObject> choiceButton;
    Ref<GameObject> choicePanel;

    // The bike ridden now, or nullptr on foot or in the car.
    GameObject* riddenBike() const;

    static void describe(TypeBuilder<BikeHudLink>& t);

protected:
    void update() override;

private:
    GameObject* linked_ = nullptr;
    bool first_ = true;
};

} // namespace citydrive
