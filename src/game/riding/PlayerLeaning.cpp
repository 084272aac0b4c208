/*
 * Turns two lean inputs into a local offset for the object it sits on. Each axis has a ramp time
 * and an offset derived from it: leanStep moves the time, and forwardOffset or sideOffset maps it
 * onto the lean range. Times are clamped before the step, so one may end a frame slightly outside
 * its range, but ramp limits the fraction and the offset stays within bounds.
 */
#include "game/riding/PlayerLeaning.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/TypeBuilder.h"
#include "game/vehicles/Input_Manager.h"
#include "packages/bike/BikeController.h"

#include <algorithm>

namespace citydrive {

namespace {
// A span of 0 or less counts as a finished ramp, which avoids a division by zero.
float ramp(float t, float span) { return span > 0 ? std::clamp(t / span, 0.0f, 1.0f) : 1.0f; }

// One axis of the lean: ramp time and offset, moved by the input or drifting back to zero.
void leanStep(float input, float dt, float& t, float& pos, auto offsetOf) {
    if (input != 0) {
        t += input * dt;
        pos = offsetOf(t);
        return;
    }
    if (pos > 0) {
        t -= dt;
        pos = offsetOf(t);
    }
    // This tests the offset as just changed above, so a step that crosses zero is taken back. With
    // the default side range and dt 0.02, time 0.26 (offset 0.018) goes to 0.24 (-0.018) and
    // returns to 0.26.
    if (pos < 0) {
        t += dt;
        pos = offsetOf(t);
    }
}
} // namespace

float PlayerLeaning::forwardOffset(float t) const {
    return math::lerp(maxLeanBack, maxLeanForward, ramp(t, forwardLeanSmoothTime));
}

float PlayerLeaning::sideOffset(float t) const {
    return math::lerp(-maxLeanSide, maxLeanSide, ramp(t, rightLeanSmoothTime));
}

void PlayerLeaning::start() {
    if (!inputs) inputs = gameObject().getComponentInParent<Input_Manager>();
    // The bike's input need not be above the rider: then it is whatever the bike rides by.
    if (!inputs)
        if (const BikeController* bike = gameObject().getComponentInParent<BikeController>())
            inputs = dynamic_cast<Input_Manager*>(bike->inputs.get());
}

void PlayerLeaning::update() {
    const float dt = Time::deltaTime();
    if (!firstLeanFinished) {
        firstLeanFinished = true;
        // The offset must not be 0 here: without input leanStep would then leave the ramp time at
        // 0, the far end of the range, and the first input would make the target jump.
        forwardPos = kFirstOffset;
        rightPos = kFirstOffset;
    }
    forwardT = std::clamp(forwardT, 0.0f, std::max(0.0f, forwardLeanSmoothTime));
    rightT = std::clamp(rightT, 0.0f, std::max(0.0f, rightLeanSmoothTime));
    const Input_Manager* in = inputs.get();
    forwardInput = in ? in->wheelieInput : 0.0f;
    rightInput = in ? in->leanInput : 0.0f;
    leanStep(forwardInput, dt, forwardT, forwardPos, [this](float t) { return forwardOffset(t); });
    leanStep(rightInput, dt, rightT, rightPos, [this](float t) { return sideOffset(t); });
    // Ramps already run during the held frames; only the write to the transform waits.
    if (updateCount < kHeldFrames) {
        updateCount += 1;
        return;
    }
    transform().setLocalPosition(Vec3(rightPos, transform().localPosition().y, forwardPos));
}

void PlayerLeaning::describe(TypeBuilder<PlayerLeaning>& t) {
    t.field("maxLeanForward", &PlayerLeaning::maxLeanForward)
        .field("maxLeanBack", &PlayerLeaning::maxLeanBack)
        .field("maxLeanSide", &PlayerLeaning::maxLeanSide)
        .field("forwardLeanSmoothTime", &PlayerLeaning::forwardLeanSmoothTime)
        .field("rightLeanSmoothTime", &PlayerLeaning::rightLeanSmoothTime)
        .field("inputs", &PlayerLeaning::inputs)
        .field("forwardPos", &PlayerLeaning::forwardPos)
        .field("rightPos", &PlayerLeaning::rightPos)
        .field("forwardInput", &PlayerLeaning::forwardInput)
        .field("rightInput", &PlayerLeaning::rightInput)
        .field("forwardT", &PlayerLeaning::forwardT)
        .field("rightT", &PlayerLeaning::rightT)
        .field("firstLeanFinished", &PlayerLeaning::firstLeanFinished)
        .field("updateCount", &PlayerLeaning::updateCount);
}

} // namespace citydrive
