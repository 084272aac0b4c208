#pragma once
// The five riding values a BikeController reads while it drives: steering, throttle or brake,
// side lean, wheelie lean and front brake. This base holds them (set by code or a scene);
// a game's input component derives from it and writes them from its keys every frame.
//
//   hzInput          -1 (left) .. +1 (right)
//   vInput           -1 .. +1: positive drives, negative brakes and then reverses
//   leanInput        -1 .. +1: the rider leans left / right
//   wheelieInput     -1 .. +1: the rider leans back (wheelie) / forward (stoppie)
//   frontBreakInput   0 .. 1 : front brake
// combineBrakeInputs: the controller links front and rear brakes (either control brakes both).
// A disabled input keeps its last values; the controller goes on reading them.
#include "engine/Component.h"

namespace citydrive {

class BikeInput : public Component {
public:
    CITYDRIVE_COMPONENT(BikeInput);
    bool combineBrakeInputs = false;
    float hzInput = 0;
    float vInput = 0;
    float leanInput = 0;
    float wheelieInput = 0;
    float frontBreakInput = 0;

    float HzInput() const { return hzInput; }
    float VInput() const { return vInput; }
    float LeanInput() const { return leanInput; }
    float WheelieInput() const { return wheelieInput; }
    float FrontBreakInput() const { return frontBreakInput; }

    static void describe(TypeBuilder<BikeInput>& t);
};

} // namespace citydrive
