#pragma once
// Turns its object about the vertical axis at a steady rate of game time since the scene
// loaded: the cars on the menus' podiums. The angle follows the clock rather than adding up
// frame by frame, so two turntables of the same rate stay in step even when one was hidden
// for a while (the main menu's and the profile window's car holders share a podium).
// Scene fields: degreesPerSecond (negative turns the other way), startAngle (degrees).
#include "engine/Component.h"

namespace citydrive {

class Turntable : public Component {
public:
    CITYDRIVE_COMPONENT(Turntable);
    float degreesPerSecond = 20;
    float startAngle = 0;

    // The turn about the vertical axis at a time since the scene loaded, in [0, 360).
    float angleAt(double seconds) const;

    static void describe(TypeBuilder<Turntable>& t);

protected:
    void start() override;
    void update() override;
};

} // namespace citydrive
