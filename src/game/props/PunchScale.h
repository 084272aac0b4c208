#pragma once
// The punch both tile components give their element: it shrinks to (1 - amplitude) of
// `startScale` over half the duration and grows back over the other half, one step a frame
// in game time, and ends exactly at `startScale`. Punches run side by side without cancelling
// each other. `startScale` is taken each time the component is enabled; a tile hidden in the
// middle of a punch is put back at `startScale` (its punch routines stop with the object), so
// that the next enabling does not take a shrunk scale for its size.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace citydrive {

class PunchScale : public Component {
public:
    Vec3 startScale{1, 1, 1};
    float amplitude_A = 0.1f;

    // The punch routine (amplitude, seconds), started at once on this component.
    void startPunchRoutine(float amplitude, float duration);
    Routine Punch(float amplitude, float duration);
    int runningPunches() const { return running_; }


protected:
    void onEnable() override;
    void onDisable() override;

private:
    int running_ = 0;
};

} // namespace citydrive
