#pragma once
// On each drivable car: the "RotaionButton" button sets the car upright (roll 0, pitch and
// yaw kept) and lifts it by (-1, +2, +1) in world axes; in story mode ("Mode" 1) the label
// `distance` shows the straight-line distance from `home` with one decimal. Every car whose
// CarRotation has started answers the button. It may sit on a child of the car: it moves the
// car whose body it is under.
#include "engine/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace citydrive {

class CarRotation : public Component {
public:
    CITYDRIVE_COMPONENT(CarRotation);
    Ref<Button> rotationButton;
    Ref<RichText> distance;
    Ref<GameObject> home;

    static constexpr const char* kButtonName = "RotaionButton";

    void CarRotataionReset();

    static void describe(TypeBuilder<CarRotation>& t);

protected:
    void start() override;
    void update() override;

private:
    Transform& car() const;
};

} // namespace citydrive
