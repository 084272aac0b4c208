#pragma once
// The bike's input mapping: the five riding values of the bike controller from keys (the
// on-screen bike controls emit the same key codes). Every frame, in this order:
//   VerticalInput  throttle: Up Arrow ramps towards +1, Down Arrow towards -1
//   HZInput        steering: Right Arrow towards +1, Left Arrow towards -1
//   GetLeanValue   side lean: Mouse 0 gives -1, Mouse 1 +1 (both: +1); or the steering value
//                  with `combineLeanAndSteering`
//   GetLeanBackValue  wheelie: Left Control -1, Left Shift +1 (both: +1)
//   FrontBreak     front brake: 1 while Space is held
// A ramp goes from 0 to full over `inputSmoothingTime` (T) of held key, back twice as fast
// while the other key of the pair is held, and decays at the normal rate when both are let go,
// snapping to 0 once its ramp time is at most 0.01 s. The key towards + counts the value as
// reversing below 0, the key towards - only above 0.01; with both held the two steps run one
// after the other. Disabled, it keeps its last values.
#include "engine/KeyCode.h"
#include "packages/bike/BikeInput.h"

namespace citydrive {

class Input_Manager : public BikeInput {
public:
    CITYDRIVE_COMPONENT(Input_Manager);
    bool combineLeanAndSteering = false;
    float inputSmoothingTime = 0.5f;
    float vInputTime = 0;
    float hzInputTime = 0;

    static constexpr float kSnap = 0.01f;

    virtual void VerticalInput();
    virtual void HZInput();
    virtual void GetLeanValue();
    virtual void GetLeanBackValue();
    virtual void FrontBreak();

    static void describe(TypeBuilder<Input_Manager>& t);

protected:
    void start() override;
    void update() override;

private:
    // One frame of a ramp on (value, time) for the key pair (towards +, towards -).
    void rampStep(float& value, float& time, KeyCode positive, KeyCode negative, float dt) const;
    float ramp(float time) const;
};

} // namespace citydrive
