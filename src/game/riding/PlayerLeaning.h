#pragma once
// On the rider's lean target below a bike: shifts the target forwards and backwards by the
// rider's wheelie lean and sideways by his side lean, each along a ramp, so that the rider's
// body (and the limbs its IK chains pose from it) follows. Every frame, dt = frame time:
// `inputs` is set in the scene, or found in the parents, or else the bike's own input.
//   first frame        forwardPos = rightPos = -0.01 (the creep to rest starts from the bottom)
//   ramp times         forwardT in [0, forwardLeanSmoothTime], rightT in [0, rightLeanSmoothTime]
//   with input         the ramp time moves by input x dt; the offset is the blend of the range
//                      (maxLeanBack .. maxLeanForward, -maxLeanSide .. +maxLeanSide) by it
//   without input      an offset above 0 ramps down by dt, then one below 0 ramps up by dt:
//                      it creeps to zero and hovers around it
//   the target         stays put for the first kHeldFrames frames, then sits at
//                      (rightPos, its own height, forwardPos) in its parent's space.
#include "engine/Component.h"

namespace citydrive {

class Input_Manager;

class PlayerLeaning : public Component {
public:
    CITYDRIVE_COMPONENT(PlayerLeaning);
    float maxLeanForward = 0.5f;
    float maxLeanBack = -0.3f;
    float maxLeanSide = 0.45f;
    float forwardLeanSmoothTime = 0.5f;
    float rightLeanSmoothTime = 0.5f;
    Ref<Input_Manager> inputs;
    float forwardPos = 0;
    float rightPos = 0;
    float forwardInput = 0;
    float rightInput = 0;
    float forwardT = 0;
    float rightT = 0;
    bool firstLeanFinished = false;
    float updateCount = 0;

    static constexpr float kHeldFrames = 10;
    static constexpr float kFirstOffset = -0.01f;

    // The offsets at ramp time t.
    float forwardOffset(float t) const;
    float sideOffset(float t) const;

    static void describe(TypeBuilder<PlayerLeaning>& t);

protected:
    void start() override;
    void update() override;
};

} // namespace citydrive
